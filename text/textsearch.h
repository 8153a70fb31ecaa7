#pragma once

#include <QString>
#include <QStringView>

// Search without regard to letter case, the way the notebook's find works: every
// character is compared by its one upper-case character, so a small a with acute
// finds the capital A with acute but not a plain a. Positions are 0-based UTF-16
// offsets, the editor's own positions (a line break counts one).
namespace TextSearch {

// `text` with each character replaced by its simple upper-case mapping. Characters
// outside the basic plane are mapped as whole code points; the length never changes.
QString UpperCase(QStringView text);

// The first position at or after `from` where `needle` occurs, or -1. An empty needle
// never matches. A negative `from` counts as 0.
qsizetype IndexOf(QStringView text, QStringView needle, qsizetype from = 0);

// The same with a needle already passed through UpperCase, for callers that search
// for one needle several times.
qsizetype IndexOfUpper(QStringView text, QStringView upperNeedle, qsizetype from = 0);

// True when `upperNeedle` (passed through UpperCase) occurs in `text` at `position`.
bool MatchesAt(QStringView text, QStringView upperNeedle, qsizetype position);

} // namespace TextSearch
