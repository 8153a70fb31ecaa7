#include "spelling/wordrules.h"

#include "navigation/linkscan.h"
#include "text/notebooktext.h"

#include <algorithm>
#include <vector>

using namespace NotebookText;

namespace WordRules {

namespace {

struct Stretch
{
    qsizetype start = 0;
    qsizetype end = 0;
};

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isHyphen(QChar c)
{
    return c == u'-' || c == u'\u2010';
}

// A unit of a word: letters and their combining marks. The footnote marks are
// superscript letters to Unicode, not to the notebook.
bool isWordLetter(QChar c)
{
    if (c.isSurrogate() || FootnoteMarks().contains(c))
        return false;
    return c.isLetter() || c.isMark();
}

// Units that make the word around them something other than prose.
bool isCodeUnit(QChar c)
{
    return c.isDigit() || c == u'_' || c.isSurrogate();
}

bool looksBinary(QStringView line)
{
    return std::any_of(line.begin(), line.end(), [](QChar c) {
        return (c.unicode() < 0x20 && c != u'\t') || c == QChar::ReplacementCharacter
               || c.unicode() == 0x7F;
    });
}

// Stripped of what stands around a word in prose.
QStringView withoutPunctuation(QStringView chunk)
{
    const auto isOuter = [](QChar c) {
        return c.isPunct() || c.isSymbol() || c == OpeningQuote || c == ClosingQuote;
    };
    while (!chunk.isEmpty() && isOuter(chunk.front()) && chunk.front() != SectionSign)
        chunk = chunk.sliced(1);
    while (!chunk.isEmpty() && isOuter(chunk.back()))
        chunk.chop(1);
    return chunk;
}

// A stretch between ordinary blanks that is an address, a name of a file or program, or
// holds a section sign or a "#" (address links, identifiers, bare links).
bool isAddressLike(QStringView chunk)
{
    if (chunk.contains(SectionSign) || chunk.contains(u'#') || chunk.contains(u'@'))
        return true;
    const QStringView word = withoutPunctuation(chunk);
    if (word.isEmpty())
        return false;
    return LinkScan::IsFileOrAddress(word) || word.contains(u':');
}

// Mixed case inside a word, such as "QString" or "iPhone": a name from code. Words in
// capitals alone are the dictionaries' to judge.
bool hasInnerCapital(QStringView word)
{
    if (std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLower(); }))
        return false;
    for (qsizetype i = 1; i < word.size(); ++i) {
        // Each piece of "Jean-Luc" or "O'Neil" starts with a capital of its own.
        if (word[i].isUpper() && !isHyphen(word[i - 1]) && !isApostrophe(word[i - 1]))
            return true;
    }
    return false;
}

// A link the double click follows that is no prose: one into the notebook, a bare "#"
// name, a file, program or address. "Caption: words" is a link to those rules too, but
// it is written in prose.
bool isNamedTarget(const LinkScan::FoundLink &link)
{
    return !link.anchor.isEmpty() || link.bareHash || LinkScan::IsFileOrAddress(link.target);
}

// Where the text of a footnote line starts: after NBSP NBSP identifier ")" NBSP NBSP.
qsizetype footnoteTextStart(QStringView line, QChar hardSpace)
{
    const QString opening(2, hardSpace);
    if (!line.startsWith(opening))
        return 0;
    const qsizetype close = line.indexOf(u')', 2);
    if (close < 3 || close > 12 || !line.sliced(close + 1).startsWith(opening))
        return 0;
    return close + 3;
}

} // namespace

QList<Word> WordsToCheck(QStringView line, bool hardSpacesShown)
{
    QList<Word> words;
    if (line.size() > MaxLineLength) {
        // Up to the last blank before the limit, so no word is cut.
        qsizetype cut = MaxLineLength;
        while (cut > 0 && line[cut] != u' ' && line[cut] != u'\t')
            --cut;
        line = line.first(cut);
    }
    if (line.isEmpty() || looksBinary(line))
        return words;

    std::vector<Stretch> skipped;
    qsizetype from = 0;
    // A header line: its section sign, hard spaces and identifier are its address.
    const QStringView prefix = hardSpacesShown ? VisibleHeaderPrefix : HeaderPrefix;
    if (line.startsWith(prefix)) {
        const qsizetype space = line.indexOf(u' ', prefix.size());
        from = space < 0 ? line.size() : space;
    }

    from = std::max(from, footnoteTextStart(line, hardSpacesShown ? VisibleHardSpace : Nbsp));

    // The links as a double click reads them.
    LinkScan::ScanLinks(line, 0, line.size(), hardSpacesShown, {},
                        [&skipped, from](LinkScan::FoundLink &&link) {
                            const qsizetype end = link.position + link.length;
                            // One that starts in a header's address or before a
                            // footnote's text is passed over with them.
                            if (link.position >= from && isNamedTarget(link))
                                skipped.push_back({link.position, end});
                        });
    // Stretches between ordinary blanks that are addresses and names.
    for (qsizetype at = from; at < line.size();) {
        qsizetype end = at;
        while (end < line.size() && line[end] != u' ' && line[end] != u'\t')
            ++end;
        if (end > at && isAddressLike(line.sliced(at, end - at)))
            skipped.push_back({at, end});
        at = end + 1;
    }
    const auto isSkipped = [&skipped](qsizetype start, qsizetype end) {
        return std::any_of(skipped.begin(), skipped.end(), [&](const Stretch &s) {
            return s.start < end && start < s.end;
        });
    };

    for (qsizetype at = from; at < line.size();) {
        if (!isWordLetter(line[at]) && !isCodeUnit(line[at])) {
            ++at;
            continue;
        }
        // The whole token: letters, digits and underscores, with single hyphens and
        // apostrophes between them.
        const qsizetype start = at;
        bool code = false;
        while (at < line.size()) {
            const QChar c = line[at];
            if (isWordLetter(c)) {
                ++at;
            } else if (isCodeUnit(c)) {
                code = true;
                ++at;
            } else if ((isHyphen(c) || isApostrophe(c)) && at + 1 < line.size()
                       && (isWordLetter(line[at + 1]) || isCodeUnit(line[at + 1]))) {
                ++at;
            } else {
                break;
            }
        }
        const qsizetype length = at - start;
        // A word glued to a code character (a digit in front of its first letter
        // counts already) or a dot inside ("e.g", "Uvod.2") is no word of prose.
        const bool joinedToName = at + 1 < line.size() && line[at] == u'.'
                                  && (isWordLetter(line[at + 1]) || isCodeUnit(line[at + 1]));
        // A key of a key combination ("Ctrl+N", "Shift+Alt+F2") names a key, not a word.
        const bool keyName = (start > 0 && line[start - 1] == u'+')
                             || (at + 1 < line.size() && line[at] == u'+'
                                 && !line[at + 1].isSpace());
        if (code || joinedToName || keyName || length < 2 || length > MaxWordLength
            || hasInnerCapital(line.sliced(start, length)) || isSkipped(start, at)) {
            continue;
        }
        words.append({start, length});
    }
    return words;
}

} // namespace WordRules
