#pragma once

#include <QString>

// The version history's texts for the user, each written once.
namespace VersionText {

inline QString NoStore() { return QStringLiteral(u"história verzií nie je otvorená"); }
// %1 the store's folder.
inline QString StoreNotMade()
{
    return QStringLiteral(u"priečinok histórie verzií %1 sa nedal vytvoriť");
}
// How the lines before the first section are named among the changed sections.
inline QString Prologue() { return QStringLiteral(u"(začiatok textu)"); }
// The first line of a version's commit: %1 the number of changed sections.
inline QString CommitSummary() { return QStringLiteral(u"Uložená verzia: zmenené sekcie %1"); }

// Told once when a recording fails: %1 the store, %2 why. The saves go on.
inline QString RecordingFailed()
{
    return QStringLiteral(u"Verziu sa nepodarilo zaznamenať do histórie %1: %2.\n"
                          u"Poznámkový blok je uložený, ukladanie pokračuje; história verzií "
                          u"sa doplní, keď sa zápis znova podarí.");
}
// A store passed over: %1 its folder. The notebook is not touched.
inline QString StoreForeign()
{
    return QStringLiteral(u"Priečinok %1 nie je história verzií tohto programu; "
                          u"necháva sa tak, ako je.");
}
inline QString StoreOtherNotebook()
{
    return QStringLiteral(u"História verzií %1 patrí inému poznámkovému bloku; "
                          u"necháva sa tak, ako je.");
}
inline QString StoreBroken()
{
    return QStringLiteral(u"História verzií %1 je poškodená alebo nedokončená; "
                          u"necháva sa tak, ako je.");
}
// After the stores passed over: %1 the folder recording goes to now.
inline QString StoreAside()
{
    return QStringLiteral(u"Poznámkový blok sa nemení. Nové verzie sa zaznamenávajú do %1.");
}

// The history panel.
inline QString PanelCaption() { return QStringLiteral(u"História verzií"); }
inline QString RestoreSection() { return QStringLiteral(u"Obnoviť túto sekciu"); }
inline QString SaveVersionCopy() { return QStringLiteral(u"Uložiť verziu ako kópiu"); }
inline QString ThenCaption() { return QStringLiteral(u"Vo verzii"); }
inline QString NowCaption() { return QStringLiteral(u"Teraz"); }
// %1 the number of versions.
inline QString VersionCount() { return QStringLiteral(u"verzií: %1"); }
inline QString NoVersions() { return QStringLiteral(u"Zatiaľ nie je zaznamenaná žiadna verzia."); }
// A row of the list: %1 date and time, %2 the computer, %3 the changed sections.
inline QString VersionRow() { return QStringLiteral(u"%1   %2   %3"); }
// %1 how many sections changed, %2 their addresses.
inline QString ChangedSections() { return QStringLiteral(u"zmenené sekcie (%1): %2"); }
inline QString NothingChanged() { return QStringLiteral(u"bez zmien v sekciách"); }
// %1 the section.
inline QString SectionMissing()
{
    return QStringLiteral(u"Sekcia %1 v tejto verzii neexistovala.");
}
// %1 the section, %2 its lines only the version has, %3 those only the text now has.
inline QString SectionDiffers()
{
    return QStringLiteral(u"Sekcia %1 sa líši: riadky len vo verzii %2, len teraz %3.");
}
inline QString SectionSame() { return QStringLiteral(u"Sekcia %1 je v tejto verzii rovnaká."); }
// %1 the copy's text file, %2 its tree file.
inline QString CopySaved()
{
    return QStringLiteral(u"Verzia je uložená ako kópia: %1 a %2.");
}
// %1 why.
inline QString CopyFailed() { return QStringLiteral(u"Kópiu verzie sa nepodarilo uložiť: %1"); }
inline QString VersionUnreadable()
{
    return QStringLiteral(u"Verziu sa nepodarilo prečítať: %1");
}
// The label in the name of a version's copy pair.
inline QString CopyLabel() { return QStringLiteral(u"verzia"); }

} // namespace VersionText
