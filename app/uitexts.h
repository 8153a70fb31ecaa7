#pragma once

#include <QString>

// The program's own texts: window captions, hints and messages, each written once.
namespace UiText {

inline QString ApplicationTitle() { return QStringLiteral("Tarn - Notepad"); }
// The title of a window that may not write its notebook (another window does).
inline QString ReadOnlyTitle() { return QStringLiteral(u"Tarn - Notepad (len na čítanie)"); }
// The title while a long load or save runs: the usual title, then the share done.
inline QString LoadingTitle() { return QStringLiteral(u"%1 (načítava sa %2 %)"); }
inline QString SavingTitle() { return QStringLiteral(u"%1 (ukladá sa %2 %)"); }
inline QString SyncingTitle() { return QStringLiteral(u"%1 (synchronizuje sa)"); }
inline QString TreeCaption() { return QStringLiteral(u"Navigačný strom"); }

inline QString HintExpand() { return QStringLiteral(u"Všetko robaliť"); }
inline QString HintCollapse() { return QStringLiteral(u"Všetko zbaliť"); }
inline QString HintNewItem() { return QStringLiteral(u"Nová položka"); }
inline QString HintDelItem() { return QStringLiteral(u"Odstrániť položku"); }
// Ends with one space, as the menu button has always shown it.
inline QString HintMenu() { return QStringLiteral(u"Zobraziť menu "); }
inline QString HintNoteTitle()
{
    return QStringLiteral(u"Kliknutím prejsť na začiatok poznámky");
}

inline QString Yes() { return QStringLiteral(u"Áno"); }
inline QString No() { return QStringLiteral("Nie"); }
// The button that closes a notice in the window.
inline QString CloseNotice() { return QStringLiteral(u"Zavrieť"); }

inline QString CloseAfterFailedSave()
{
    return QStringLiteral(u"Poznámky sa nepodarilo uložiť celé.\n%1\n\n"
                          u"Ak okno zavriete, čo sa neuložilo, sa stratí.");
}
inline QString StayOpen() { return QStringLiteral(u"Zostať v programe"); }
inline QString CloseAnyway() { return QStringLiteral(u"Zavrieť bez uloženia"); }
inline QString SaveFailedCaption() { return QStringLiteral(u"Uloženie zlyhalo"); }

} // namespace UiText
