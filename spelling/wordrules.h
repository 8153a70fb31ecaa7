#pragma once

#include <QList>
#include <QStringView>

// Which words of one line of the notebook are the user's prose, to be checked for
// spelling: not link targets and address links, section identifiers and addresses, web
// and mail addresses, file and program names, words with digits or underscores, names
// written in mixed case inside ("QString"), footnote marks. Hard spaces end words as
// ordinary spaces do; hyphens and apostrophes between letters stay inside a word, as the
// dictionaries read them. Positions are QString positions in the line.
namespace WordRules {

// Words longer than this are no prose (a run of letters pasted by mistake); lines are
// read only up to MaxLineLength units, so a line of megabytes costs no more than that.
inline constexpr qsizetype MaxWordLength = 60;
inline constexpr qsizetype MaxLineLength = 20000;

struct Word
{
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    friend bool operator==(const Word &, const Word &) = default;
};

// The words of `line` to check, in line order. `hardSpacesShown`: the line holds U+2017
// for every hard space. A line that looks binary (control characters, replacement
// characters) has none.
QList<Word> WordsToCheck(QStringView line, bool hardSpacesShown = false);

} // namespace WordRules
