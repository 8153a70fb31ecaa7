#pragma once

#include "tree/link.h"

#include <QString>
#include <QStringView>

#include <functional>

// The rules that turn the text around the caret into a link to follow: the text a
// double click takes, the link candidate of its line, footnote marks, and the steps
// from a candidate to one link text. Widget-free, so every reader of links in the
// notebook text (the double click, F9, a scan over the whole text) shares one set of
// rules. Positions and lengths are QString positions (UTF-16 units) in one line.
namespace LinkAtCaret {

// Code-point sets of the recognizer.
inline constexpr QStringView ItemDelimiters = u";,=\u201E\u201C";
inline constexpr QStringView EndTrim = u";,=\u201E\u201C <>.?!+*/\\";
inline constexpr QStringView WordEndTrim = u" .,;)]}";
inline constexpr QStringView WordStartTrim = u"([{";
inline constexpr QStringView CandidateStartTrim = u"-. ";

// The stretch of `line` a double click at `column` takes: the run of characters other
// than ordinary spaces and tabs around the column, with the ordinary spaces after it.
// Two or more hard spaces after a letter or digit and before a word part them as a
// blank does, so a label, hard spaces and a program name are two words; one hard space
// joins the words of a name, and hard spaces at the start or after a mark such as "#",
// "§" or "a)" stay with the word after them. Empty (length 0) on a blank or on the
// parting hard spaces. The double click, F9 and the scan of the notebook's links all
// take their words here.
struct Stretch
{
    qsizetype start = 0;
    qsizetype length = 0;
};
Stretch WordAt(QStringView line, qsizetype column);

// The selected word without closing punctuation at its end and opening brackets at
// its start; `start` is how far its first character lies from the selection's.
Stretch NarrowWord(QStringView selected);

// The link candidate of `line` for the selection `selected` that starts at `column`:
// the selection widened to the link it belongs to (an address link's caption and
// target, a "[topic]" prefix, one item of an inline link list).
QString TextAtCaret(QStringView line, qsizetype column, QStringView selected);

// The start of the footnote line for the footnote mark at the end of `word`
// (NBSP NBSP + plain identifier + ")" + NBSP NBSP), or "" when it ends in no mark.
QString IsFootNote(QStringView word);

// The node text of the navigation-tree item whose caption equals the name ignoring
// letter case, or the name itself.
using NameLookup = std::function<QString(const QString &name)>;

// What to do for the text at the caret.
struct Plan
{
    enum class Action {
        Nothing,  // nothing linkable
        Footnote, // show the footnote line that starts with `footnote`
        Follow,   // follow `link`; record the place reached when `record`
    };
    Action action = Action::Nothing;
    QString link;
    bool record = true;
    QString footnote;
    Stretch narrowed; // the selection narrowed to the word, relative to its old start
    TLink decoded;    // `link` decoded; with nothing to follow, the last link read
};

// All steps from a line, the selection start's column in it and the selected text to
// the action: the word narrowed, the candidate taken, identifier links, bare web
// addresses and file names, address links, footnote marks and, last, tree names.
// The line holds hard spaces as NBSP.
Plan PlanAtCaret(QStringView line, qsizetype column, QStringView selected,
                 const NameLookup &findName);

} // namespace LinkAtCaret
