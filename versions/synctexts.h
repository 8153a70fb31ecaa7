#pragma once

#include <QString>

// The sync's texts for the user, each written once.
namespace SyncText {

inline QString NoRemote()
{
    return QStringLiteral(u"Synchronizácia nemá nastavenú adresu vzdialeného úložiska.");
}
// %1 why.
inline QString RemoteNotSet()
{
    return QStringLiteral(u"Adresa vzdialeného úložiska sa nedala uložiť: %1");
}
// %1 the remote's address, %2 why.
inline QString Unreachable()
{
    return QStringLiteral(u"Vzdialené úložisko %1 sa nedalo načítať: %2");
}
inline QString PushRefused()
{
    return QStringLiteral(u"Vzdialené úložisko %1 neprijalo zmeny: %2");
}
inline QString OtherNotebook()
{
    return QStringLiteral(u"Vzdialené úložisko %1 patrí inému poznámkovému bloku.");
}
inline QString Diverged()
{
    return QStringLiteral(u"História vo vzdialenom úložisku %1 nemá s touto "
                          u"spoločnú verziu.");
}
inline QString StoreFailed()
{
    return QStringLiteral(u"História verzií sa nedala zapísať: %1");
}
// Follows each failure.
inline QString NothingChanged()
{
    return QStringLiteral(u"Poznámkový blok ani história verzií sa nezmenili; synchronizácia "
                          u"sa skúsi znova.");
}

// The address dialog.
inline QString AddressCaption() { return QStringLiteral(u"Synchronizácia"); }
inline QString AddressLabel()
{
    return QStringLiteral(u"Adresa vzdialeného úložiska Git (priečinok, file://, ssh:// "
                          u"alebo používateľ@počítač:cesta).\nKľúče sa berú z bežiaceho "
                          u"ssh agenta; program si heslá ani kľúče nepamätá.");
}
// A window that only reads the notebook leaves syncing to the one that writes it.
inline QString ReadOnlyWindow()
{
    return QStringLiteral(u"Toto okno poznámkový blok len číta; synchronizuje ho okno, "
                          u"ktoré doň zapisuje.");
}
// The label in the name of the conflict copy.
inline QString ConflictLabel() { return QStringLiteral(u"z iného počítača"); }
// %1 the sections, %2 the copy's file.
inline QString Conflicts()
{
    return QStringLiteral(u"Sekcie %1 sa zmenili na tomto aj na inom počítači v tých istých "
                          u"riadkoch. V okne zostal text z tohto počítača; text z iného "
                          u"počítača je v súbore %2 a v histórii verzií.");
}
// %1 the sections, %2 why the copy was not written.
inline QString ConflictsNotKept()
{
    return QStringLiteral(u"Sekcie %1 sa zmenili na tomto aj na inom počítači v tých istých "
                          u"riadkoch. V okne zostal text z tohto počítača; text z iného "
                          u"počítača je v histórii verzií (kópia sa nedala zapísať: %2).");
}

} // namespace SyncText
