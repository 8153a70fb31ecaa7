/*
 * Reads and builds the structural marks of the notebook text, one line or identifier at a time. A
 * header line is cut at its first ordinary space: the address stands before it, the identifier is
 * that address without its prefix, and the title comes from what follows. Footnote marks are
 * converted both ways through two constant tables. No call depends on an earlier one.
 */
#include "text/notebooktext.h"

namespace NotebookText {

namespace {

// Index-aligned: FootnoteMarkTable[i] is written for FootnotePlainTable[i].
constexpr QStringView FootnoteMarkTable =
    u"\u1D43\u1D47\u1D9C\u1D48\u1D49\u1DA0\u1D4D\u02B0\u1DA6\u02B2\u1D4F\u02E1\u1D50\u207F"
    u"\u1D52\u1D56\u02B3\u02E2\u1D57\u1D58\u1D5B\u02B7\u02E3\u02B8\u1DBB\u00B9\u00B2\u00B3"
    u"\u1D2C\u1D2E\u1D30\u1D31\u1D33\u1D34\u1D35\u1D36\u1D37\u1D38\u1D39\u1D3A\u1D3C\u1D3E"
    u"\u1D3F\u1D40\u1D41\u1D42*";
constexpr QStringView FootnotePlainTable = u"abcdefghijklmnoprstuvwxyz123ABDEGHIJKLMNOPRTUW*";
// PlainForMark and MarkForPlain index one table with a position found in the other, so unequal
// lengths could lead past the end.
static_assert(FootnoteMarkTable.size() == 47 && FootnotePlainTable.size() == 47);

constexpr QChar Space = u' ';

} // namespace

QString RuleLine()
{
    return QString(RuleLength, Macron);
}

bool IsHeaderLine(QStringView line)
{
    return line.startsWith(HeaderPrefix);
}

QString SectionIdentifier(QStringView headerLine)
{
    return SectionAddress(headerLine).mid(HeaderPrefix.size());
}

QString SectionAddress(QStringView headerLine)
{
    const qsizetype space = headerLine.indexOf(Space);
    return (space < 0 ? headerLine : headerLine.left(space)).toString();
}

QString SectionTitle(QStringView headerLine)
{
    QStringView rest = headerLine;
    qsizetype cut = rest.indexOf(u"(\u00A7");
    if (cut < 0)
        cut = rest.indexOf(u" \u00A7");
    if (cut >= 0)
        rest = rest.left(cut);
    // Trailing blanks go before the space is looked for, so a header that ends in 2.1 and a lone
    // space yields 2.1 instead of an empty title.
    while (!rest.isEmpty() && (rest.back() == Space || rest.back() == Nbsp))
        rest.chop(1);

    const qsizetype space = rest.indexOf(Space);
    if (space < 0)
        return rest.mid(HeaderPrefix.size()).toString();
    QStringView title = rest.mid(space + 1);
    while (!title.isEmpty() && title.front() == Space)
        title = title.mid(1);
    return title.toString();
}

QString TopLevelIdentifier(QStringView identifier)
{
    const qsizetype dot = identifier.indexOf(u'.');
    return (dot < 0 ? identifier : identifier.left(dot)).toString();
}

SectionClass ClassOf(QStringView identifier)
{
    // Subsections take the class of their top level: F1.3 is cut to F1 and protected, while F10
    // has no dot and stays ordinary.
    const QString top = TopLevelIdentifier(identifier);
    if (top == u"0" || top == u"F1")
        return SectionClass::Protected;
    if (top == u"Version" || top == u"License")
        return SectionClass::Fixed;
    return SectionClass::Ordinary;
}

QStringView FootnoteMarks()
{
    return FootnoteMarkTable;
}

QStringView FootnotePlains()
{
    return FootnotePlainTable;
}

QChar PlainForMark(QChar mark)
{
    const qsizetype at = FootnoteMarkTable.indexOf(mark);
    return at < 0 ? QChar() : FootnotePlainTable[at];
}

QChar MarkForPlain(QChar plain)
{
    const qsizetype at = FootnotePlainTable.indexOf(plain);
    return at < 0 ? QChar() : FootnoteMarkTable[at];
}

QString FootnoteLineStart(QStringView plainIdentifier)
{
    return QString(2, Nbsp) + plainIdentifier.toString() + u')' + QString(2, Nbsp);
}

bool IsFootnoteRule(QStringView line)
{
    int run = 0;
    for (const QChar c : line) {
        // Another character restarts the count, so five macrons, a blank and five more do not
        // qualify; the 42-macron header rule does.
        run = c == Macron ? run + 1 : 0;
        if (run >= FootnoteRuleLength)
            return true;
    }
    return false;
}

} // namespace NotebookText
