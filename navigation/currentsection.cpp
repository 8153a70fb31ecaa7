/*
 * Derives how a section is presented from its header line alone, and adapts links and header
 * prefixes to the form of hard space the editor currently holds. It keeps no state, so callers
 * pass both switches each time.
 */
#include "navigation/currentsection.h"

#include "text/notebooktext.h"
#include "text/textutils.h"

using namespace NotebookText;

namespace CurrentSection {

Look Describe(QStringView headerLine, bool protectOn)
{
    Look look;
    look.title = SectionTitle(headerLine);
    const SectionClass sectionClass = ClassOf(SectionIdentifier(headerLine));
    if (sectionClass == SectionClass::Fixed) {
        look.readOnly = true;
        look.colour = TitleColour::Grey;
    } else if (sectionClass == SectionClass::Protected && protectOn) {
        look.readOnly = true;
        look.colour = TitleColour::DarkRed;
    }
    return look;
}

QStringView HeaderPrefixFor(bool hardSpaceVisible)
{
    return hardSpaceVisible ? VisibleHeaderPrefix : HeaderPrefix;
}

QString NormaliseLink(QStringView link, bool hardSpaceVisible)
{
    // Trimming comes before the replacement: a leading hard space is still U+00A0 here and is
    // dropped, while as U+2017 it would stay.
    const QString trimmed = TextUtils::TrimLeftChars(link, u" .\u00A0");
    if (!hardSpaceVisible)
        return trimmed;
    return TextUtils::ReplaceText(trimmed, QStringView(&Nbsp, 1),
                                  QStringView(&VisibleHardSpace, 1));
}

} // namespace CurrentSection
