#include "text/textsearch.h"

#include <QChar>

#include <array>
#include <memory>

namespace TextSearch {

namespace {

// Upper case of every unit of the basic plane; surrogate units map to themselves and
// are handled in pairs by upperAt.
const char16_t *upperTable()
{
    static const std::unique_ptr<char16_t[]> table = [] {
        auto t = std::make_unique<char16_t[]>(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            const char32_t upper = surrogate ? c : QChar::toUpper(c);
            t[c] = char16_t(upper > 0xFFFF ? c : upper);
        }
        return t;
    }();
    return table.get();
}

// The upper case of a code point above the basic plane; it keeps the code point
// when the mapping would leave the plane (so lengths stay the same).
char32_t upperSupplementary(char32_t c)
{
    const char32_t upper = QChar::toUpper(c);
    return QChar::requiresSurrogates(upper) ? upper : c;
}

// The upper-case unit at position i of a text of n units that may hold surrogate pairs.
inline char16_t upperAt(const char16_t *t, qsizetype n, qsizetype i, const char16_t *table)
{
    const char16_t c = t[i];
    if (!QChar::isSurrogate(c))
        return table[c];
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(t[i + 1]))
        return QChar::highSurrogate(upperSupplementary(QChar::surrogateToUcs4(c, t[i + 1])));
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(t[i - 1]))
        return QChar::lowSurrogate(upperSupplementary(QChar::surrogateToUcs4(t[i - 1], c)));
    return c; // a lone surrogate stands for itself
}

inline bool matchesAt(const char16_t *t, qsizetype n, qsizetype i, const char16_t *needle,
                      qsizetype m, const char16_t *table)
{
    for (qsizetype k = 0; k < m; ++k) {
        if (upperAt(t, n, i + k, table) != needle[k])
            return false;
    }
    return true;
}

// Short needles: look for the first unit, then compare the rest.
qsizetype scanFirstUnit(const char16_t *t, qsizetype n, qsizetype from, const char16_t *needle,
                        qsizetype m, const char16_t *table)
{
    const char16_t first = needle[0];
    const qsizetype last = n - m;
    if (QChar::isSurrogate(first)) {
        for (qsizetype i = from; i <= last; ++i) {
            if (matchesAt(t, n, i, needle, m, table))
                return i;
        }
        return -1;
    }
    // A surrogate unit maps to itself in the table and so never equals `first`.
    for (qsizetype i = from; i <= last; ++i) {
        if (table[t[i]] == first && matchesAt(t, n, i + 1, needle + 1, m - 1, table))
            return i;
    }
    return -1;
}

// Longer needles: Boyer-Moore-Horspool on the upper-case units, shifts keyed by the
// low byte of a unit (a shared byte only makes a shift shorter, never wrong).
qsizetype scanHorspool(const char16_t *t, qsizetype n, qsizetype from, const char16_t *needle,
                       qsizetype m, const char16_t *table)
{
    std::array<qsizetype, 256> shift;
    shift.fill(m);
    for (qsizetype k = 0; k < m - 1; ++k)
        shift[needle[k] & 0xFF] = m - 1 - k;

    const char16_t lastUnit = needle[m - 1];
    for (qsizetype end = from + m - 1; end < n;) {
        const char16_t c = upperAt(t, n, end, table);
        if (c == lastUnit && matchesAt(t, n, end - m + 1, needle, m - 1, table))
            return end - m + 1;
        end += shift[c & 0xFF];
    }
    return -1;
}

constexpr qsizetype HorspoolFrom = 4; // needle length from which skipping pays off

} // namespace

QString UpperCase(QStringView text)
{
    const char16_t *table = upperTable();
    QString upper(text.size(), Qt::Uninitialized);
    const char16_t *t = text.utf16();
    char16_t *out = reinterpret_cast<char16_t *>(upper.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = upperAt(t, text.size(), i, table);
    return upper;
}

qsizetype IndexOfUpper(QStringView text, QStringView upperNeedle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = upperNeedle.size();
    from = qMax<qsizetype>(from, 0);
    if (m == 0 || from > n - m)
        return -1;
    const char16_t *table = upperTable();
    if (m < HorspoolFrom)
        return scanFirstUnit(text.utf16(), n, from, upperNeedle.utf16(), m, table);
    return scanHorspool(text.utf16(), n, from, upperNeedle.utf16(), m, table);
}

bool MatchesAt(QStringView text, QStringView upperNeedle, qsizetype position)
{
    if (position < 0 || upperNeedle.isEmpty() || position > text.size() - upperNeedle.size())
        return false;
    return matchesAt(text.utf16(), text.size(), position, upperNeedle.utf16(), upperNeedle.size(),
                     upperTable());
}

qsizetype IndexOf(QStringView text, QStringView needle, qsizetype from)
{
    return IndexOfUpper(text, UpperCase(needle), from);
}

} // namespace TextSearch
