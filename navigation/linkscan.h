#pragma once

#include "navigation/linkatcaret.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

// Reading the links of the whole notebook text with the rules a double click follows
// (LinkAtCaret), and matching section addresses to the sections that have them.
// Positions are QString positions in the editor's text ('\n' line breaks). With hard
// spaces shown the text holds U+2017 for NBSP; everything returned uses NBSP.
namespace LinkScan {

// One section header line.
struct Section
{
    qsizetype position = 0; // start of the header line
    QString identifier;
    QString title;
    QString address; // header prefix + identifier, NBSP form
};

// The header lines of `text` in text order.
QList<Section> Sections(QStringView text, bool hardSpacesShown = false);

// The header lines of `text` that begin at one of `positions` (ascending), as Sections
// reads them: where a kept list of the places of the section sign spares reading the
// whole text.
QList<Section> SectionsAt(QStringView text, const QList<qsizetype> &positions,
                          bool hardSpacesShown = false);

// The fragment addresses of `text` in text order, "(" + address + ")" anywhere in a
// line: `position` is that of the address (its section sign), `title` the text of the
// line before the "(", `identifier` and `address` as in a header.
QList<Section> Fragments(QStringView text, bool hardSpacesShown = false);

// The index of the section holding `position`, or -1 above the first header.
qsizetype SectionAt(const QList<Section> &sections, qsizetype position);

// The line of `text` holding `position`: its start and length.
struct LineSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
};
LineSpan LineAt(QStringView text, qsizetype position);

// A link in the text: the word a double click would take and what it follows.
struct FoundLink
{
    qsizetype position = 0; // the narrowed word in the text
    qsizetype length = 0;
    QString link;   // the link text the double click hands on
    QString target; // its outside target, or ""
    QString anchor; // its anchor (a section address for links inside the notebook)
    // Written as "#" + a name with no ":" before it and no "§" after it: see-also lines
    // and inline lists, but also prose such as "#3A" or "(#)".
    bool bareHash = false;
};

// Reads the links of the lines that start in [from, until) and passes each to `found`
// in text order. Returns the position where the next line starts (text.size() at the
// end), so a long scan goes on from there. The words looked at are those that may be
// links: with "#" or ":", a web address, a file or program name, an identifier link
// at the start of a line. Name links (bare words equal to a tree caption) are not
// looked for here; see NameLinksOf.
qsizetype ScanLinks(QStringView text, qsizetype from, qsizetype until, bool hardSpacesShown,
                    const LinkAtCaret::NameLookup &findName,
                    const std::function<void(FoundLink &&)> &found);

// The places where `caption` stands as a word that a double click follows as the
// name link `nodeText` (the first tree item of that caption). Case is ignored as the
// tree's name lookup ignores it.
// Only places that start in [from, until) are looked at, so a long search goes in slices.
QList<FoundLink> NameLinksOf(QStringView text, const QString &caption, const QString &nodeText,
                             bool hardSpacesShown, const LinkAtCaret::NameLookup &findName,
                             qsizetype from = 0, qsizetype until = -1);

class AddressResolver;

// What a link inside the notebook leads to.
inline constexpr qsizetype NoSection = -1;  // a section address no header has
inline constexpr qsizetype NotASection = -2; // an outside target, a topic, anything else

// The section a found link leads to: by its section address (a full stop after it ends
// the sentence, not the address); a bare "#" + name that no header has leads where the
// tree item of that name leads, as the see-also lines of the notebook are read.
qsizetype SectionOf(const FoundLink &link, const AddressResolver &index,
                    const LinkAtCaret::NameLookup &findName);

// Which section a section address leads to. A followed address is found by a search
// that ignores letter case and matches any place beginning with it; the resolver
// answers without searching: the header with exactly that address, else the section
// holding a fragment address "(" + address + ")", else the first header or fragment
// address (in text order) that begins with it.
class AddressResolver
{
public:
    AddressResolver() = default;
    // `signs`, when given, holds every place of the section sign in `text` in
    // ascending order; the text is then not searched for fragment addresses.
    AddressResolver(QStringView text, const QList<Section> &sections,
                    bool hardSpacesShown = false, const QList<qsizetype> *signs = nullptr);

    // The section index, or -1 when no header and no fragment address begins with the
    // address. The bare header prefix (a grouping item of the tree) leads nowhere: -1.
    qsizetype Resolve(const QString &address) const;

    // Texts that every address leading to `section` holds after the header prefix, in
    // upper case: for each of its header and fragment addresses, its shortest beginning
    // that leads there. A link to the section is written with one of them.
    QStringList AddressesLeadingTo(qsizetype section) const;

private:
    qsizetype resolveUpper(const QString &key) const;

    struct Key
    {
        QString upper; // upper-cased address
        qsizetype position = 0;
        qsizetype section = -1;
        bool header = false;
    };
    std::vector<Key> m_keys; // sorted by upper, then position
    mutable QHash<QString, qsizetype> m_cache; // by the address as asked
};

// The lines that start in [from, until) (both line starts or ends of the text) and hold
// one of `needles`. Letter case is ignored at least as widely as the section search and
// the tree's name lookup ignore it, and a shown hard space matches a hard space: the
// lines are where links that hold a needle can stand, for the link rules to read.
QList<LineSpan> LinesHolding(QStringView text, const QStringList &needles, qsizetype from,
                             qsizetype until);

// What can be said of an outside target without opening it.
enum class TargetState {
    Exists,     // a file or program that is there
    Missing,    // a file or program that is not
    NotChecked, // a web or mail address: never fetched
};

// Whether a target read from the text names a file, a program or an address: it has
// a scheme or "www.", a path separator (with blanks in it, only at the start of a
// path), an "@", or an extension (a "." and one to five letters or digits, at least
// one a letter, at its end). Prose written as "caption: more words" is read as a
// target by the link rules too, and is no name that could be missing.
bool IsFileOrAddress(QStringView target);

// A file name is taken relative to `directory` unless absolute; a bare program name
// is also looked for on the program search path. Away from Windows, Windows paths and
// Windows programs that are not beside the notebook are not checked.
TargetState CheckTarget(const QString &target, const QString &directory);

} // namespace LinkScan
