#pragma once

#include <QString>

// The program's own texts: window captions, hints and messages, each written once.
namespace UiText {

inline QString ApplicationTitle() { return QStringLiteral("Tarn - Notepad"); }
// The title of a window that may not write its notebook (another window does).
inline QString ReadOnlyTitle() { return QStringLiteral(u"Tarn - Notepad (len na čítanie)"); }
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

inline QString FileNotFound() { return QStringLiteral(u"Súbor nenašiel"); }

inline QString ReloadCaption() { return QStringLiteral("Reload Notebook?"); }
inline QString ReloadQuestion()
{
    return QStringLiteral("Are you sure you want to reload Notebook and lose the changes?");
}
inline QString ReloadBackUpCaption() { return QStringLiteral("Reload from Back-Up?"); }
inline QString ReloadBackUpQuestion()
{
    return QStringLiteral(
        "Are you sure you want to reload Notebook from Back-Up and lose the changes?");
}

inline QString Yes() { return QStringLiteral(u"Áno"); }
inline QString No() { return QStringLiteral("Nie"); }

// %1 file name, %2 the reason given by the system.
inline QString SaveFailed()
{
    return QStringLiteral(u"Zápis do súboru %1 zlyhal: %2\n"
                          u"Predošlé súbory zostali nezmenené.");
}
inline QString CloseAfterFailedSave()
{
    return QStringLiteral(u"Poznámky sa nepodarilo uložiť celé.\n%1\n\n"
                          u"Ak okno zavriete, čo sa neuložilo, sa stratí.");
}
inline QString StayOpen() { return QStringLiteral(u"Zostať v programe"); }
inline QString CloseAnyway() { return QStringLiteral(u"Zavrieť bez uloženia"); }
inline QString SaveFailedCaption() { return QStringLiteral(u"Uloženie zlyhalo"); }

// %1 file name, %2 why the file is not overwritten.
inline QString TreeNotWritten()
{
    return QStringLiteral(u"Navigačný strom sa nezapísal do súboru %1.\n%2");
}
// %1 file name, %2 the reason.
inline QString ReadFailedNotOverwritten()
{
    return QStringLiteral(u"Súbor %1 sa nedá čítať: %2\nKým sa nenačíta, program ho "
                          u"neprepíše.");
}
// %1 file name.
inline QString TextNotWritten()
{
    return QStringLiteral(u"Poznámky sa neuložili do súboru %1, lebo sa ho nepodarilo "
                          u"načítať a jeho obsah by sa stratil.");
}
// %1 file name, %2 the reason.
inline QString DefaultWriteFailed()
{
    return QStringLiteral(u"Súbor %1 sa nepodarilo vytvoriť: %2");
}

// The question at start-up when unsaved changes were kept by a run that did not end
// cleanly. %1 name of the text copy, %2 the time it was written.
inline QString RecoveryCaption() { return QStringLiteral(u"Obnoviť neuložené zmeny?"); }
inline QString RecoveryQuestion()
{
    return QStringLiteral(u"Program sa naposledy neukončil riadne. Zostala kópia "
                          u"neuložených zmien poznámok (%1, %2), novšia než Notepad.text.\n\n"
                          u"Obnoviť poznámky z nej? Ak odpoviete Nie, kópia sa odloží "
                          u"bokom a nevymaže sa.");
}
// %1 file name, %2 the reason.
inline QString RecoveryUnreadable()
{
    return QStringLiteral(u"Kópiu neuložených zmien %1 sa nepodarilo načítať: %2\n"
                          u"Kópia sa odloží bokom.");
}

} // namespace UiText
