#pragma once

#include <QString>
#include <QStringView>

// The rules that continue a numbered or bulleted list on a new line: which beginning
// of the line above is repeated, and how its number or letter counts on.
// Lengths and columns count UTF-16 units; every character the rules look at is one.
namespace ListContinuation {

enum class Mode {
    Continue = 0,   // the list's marker, counted on (Ctrl+Enter)
    IndentOnly = 1, // only the indentation, the marker blanked out (Shift+Ctrl+Enter)
    WholeLine = 2,  // the whole line above, counted on (Ctrl+Alt+Enter)
};

struct NewLine
{
    QString text; // the new line: the continued prefix followed by the rest of the line
    int caret = 0; // column of the caret in it
};

// The beginning of `previous` a list continues with, before counting on.
QString Prefix(QStringView previous, Mode mode);

// Counts a prefix on: its last number plus one (a digit run too long for a 32-bit
// number stays); without a number, the lower-case letter before ") " becomes the next
// character. When the prefix grew, its last character goes (unless it is a tab) so the
// text after it keeps its column.
QString CountOn(const QString &prefix);

// The line that replaces `current`, the text that followed the caret when the line
// above, `previous`, was broken.
NewLine Continue(QStringView previous, QStringView current, Mode mode);

} // namespace ListContinuation
