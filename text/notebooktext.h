#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The character conventions that give the plain notebook text its structure:
// header lines, identifiers and addresses, titles, special sections, footnote marks
// and hard spaces. Every routine that reads or writes structure goes through here.
// Lengths count code points; all the characters named here lie in the basic plane.
namespace NotebookText {

inline constexpr QChar Nbsp = u'\u00A0';             // the hard space
inline constexpr QChar VisibleHardSpace = u'\u2017'; // a hard space while they are shown
inline constexpr QChar Macron = u'\u00AF';
inline constexpr QChar SectionSign = u'\u00A7';
inline constexpr QChar Ellipsis = u'\u2026';
inline constexpr QChar OpeningQuote = u'\u201E';     // Slovak "„"
inline constexpr QChar ClosingQuote = u'\u201C';     // Slovak "“"

// "§" + three hard spaces: the start of every header line and section address.
inline constexpr QStringView HeaderPrefix = u"\u00A7\u00A0\u00A0\u00A0";
// The same prefix while hard spaces are shown.
inline constexpr QStringView VisibleHeaderPrefix = u"\u00A7\u2017\u2017\u2017";

inline constexpr int RuleLength = 42;        // macrons in the rule under a header
inline constexpr int FootnoteRuleLength = 8; // the shortest macron run that opens footnotes

// The 42-macron rule line written under a header.
QString RuleLine();

// True when the line starts with the header prefix, with nothing before it.
bool IsHeaderLine(QStringView line);

// The identifier: after the prefix up to the first ordinary space (or the line's end).
QString SectionIdentifier(QStringView headerLine);

// The address a link leads to: the header line before its first ordinary space.
QString SectionAddress(QStringView headerLine);

// The title shown for the section: fragment addresses cut off, trailing blanks gone,
// the text after the identifier; the identifier itself when there is no title part.
QString SectionTitle(QStringView headerLine);

// The identifier up to its first "." (the whole identifier without one).
QString TopLevelIdentifier(QStringView identifier);

enum class SectionClass {
    Ordinary,
    Protected, // read-only while protection is on: "0" and "F1" with their subsections
    Fixed,     // always read-only: "Version" and "License", kept in the read-only prefix
};

// The class of a section by its identifier; letter case counts ("f1" is ordinary).
SectionClass ClassOf(QStringView identifier);

// The 47 footnote-mark code points and their plain counterparts, position by position.
QStringView FootnoteMarks();
QStringView FootnotePlains();

// The plain counterpart of a footnote mark, or a null QChar when `mark` is none.
QChar PlainForMark(QChar mark);
// The footnote mark of a plain character, or a null QChar when it has none.
QChar MarkForPlain(QChar plain);

// The start of the footnote line for a plain identifier: NBSP NBSP id ")" NBSP NBSP.
QString FootnoteLineStart(QStringView plainIdentifier);

// True when the line holds a run of at least eight macrons.
bool IsFootnoteRule(QStringView line);

} // namespace NotebookText
