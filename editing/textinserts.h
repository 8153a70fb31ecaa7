#pragma once

#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

// What the small text commands write: superscript footnote letters and digits, and
// the current date and time.
namespace TextInserts {

// Superscript small letters a to z without q (Unicode has none), then the
// superscript digits one, two and three: 28 code points.
inline constexpr QStringView Superscripts =
    u"\u1D43\u1D47\u1D9C\u1D48\u1D49\u1DA0\u1D4D\u02B0\u1DA6\u02B2\u1D4F\u02E1\u1D50"
    u"\u207F\u1D52\u1D56\u02B3\u02E2\u1D57\u1D58\u1D5B\u02B7\u02E3\u02B8\u1DBB"
    u"\u00B9\u00B2\u00B3";

// The superscript a key types with Ctrl+Alt: letters A to Z except Q, and the keypad
// digits 1 to 3 (`keypad` true). A null character for every other key.
QChar SuperscriptForKey(int key, bool keypad);

// The date in the locale's short format and the time in its long one, without the
// time zone; the date alone at exactly midnight.
QString DateTimeText(const QDateTime &when, const QLocale &locale);

} // namespace TextInserts
