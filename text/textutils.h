#pragma once

#include <QString>
#include <QStringView>

// Pure string routines shared by every part that takes the notebook text apart.
// A "set" is a string whose code points are its members; order and repetition
// do not matter. Counts are in Unicode code points. None of them fails on empty
// or unusual input.
namespace TextUtils {

// Splits `text` at the first `delimiter`: returns the part before it and leaves
// the part after it in `text`. Without the delimiter (an empty one is never found)
// the whole text is returned and `text` becomes empty.
QString CutFirst(QStringView delimiter, QString &text);

// Removes leading code points that belong to `set`; `removed`, when given,
// receives how many code points were removed.
QString TrimLeftChars(QStringView text, QStringView set, int *removed = nullptr);

// Removes trailing code points that belong to `set`.
QString TrimRightChars(QStringView text, QStringView set);

// Removes trailing ordinary spaces (U+0020) only; NBSP and tabs stay.
QString TrimTrailingBlanks(QStringView text);

// Replaces every occurrence of `search`, scanning left to right without
// searching the replacements again. An empty `search` changes nothing.
QString ReplaceText(QStringView text, QStringView search, QStringView replacement);

// Replaces every code point of `text` that belongs to `set` by `replacement`.
QString ReplaceEachChar(QStringView text, QStringView set, QStringView replacement);

// True when code point `c` is one of the code points of `set`.
bool InSet(char32_t c, QStringView set);

} // namespace TextUtils
