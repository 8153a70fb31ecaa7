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

} // namespace SyncText
