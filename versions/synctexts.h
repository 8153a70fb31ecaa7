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
// How the sections both computers changed on the same lines begin the message: %1 them.
inline QString ConflictSections(qsizetype count)
{
    return count == 1 ? QStringLiteral(u"Sekcia %1 sa zmenila")
                      : QStringLiteral(u"Sekcie %1 sa zmenili");
}
// Follows ConflictSections: %1 the copy's file.
inline QString ConflictsKept()
{
    return QStringLiteral(u" na tomto aj na inom počítači v tých istých riadkoch. V okne "
                          u"zostal text z tohto počítača; text z iného počítača je v súbore "
                          u"„%1“ a v histórii verzií.");
}
// Follows ConflictSections when the copy could not be written: %1 why.
inline QString ConflictsNotKept()
{
    return QStringLiteral(u" na tomto aj na inom počítači v tých istých riadkoch. V okne "
                          u"zostal text z tohto počítača; text z iného počítača je v histórii "
                          u"verzií (kópia sa nedala zapísať: %1).");
}

} // namespace SyncText
