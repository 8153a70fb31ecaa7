#include "text/textsearch.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define TEXTSEARCH_SSE2 1
#endif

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

// Short needles: look for the first unit, then compare the rest; starts up to `last`.
qsizetype scanFirstUnit(const char16_t *t, qsizetype n, qsizetype from, qsizetype last,
                        const char16_t *needle, qsizetype m, const char16_t *table)
{
    const char16_t first = needle[0];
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

// The text units whose upper case is `upper`: what the text must hold where a needle's
// unit is to match. No value for a surrogate unit, or for one with more such units than
// a filter compares (none of the basic plane's letters has more than three).
struct Preimages
{
    static constexpr int Max = 4;
    std::array<char16_t, Max> units{};
    int count = 0;
};

std::optional<Preimages> preimagesOf(char16_t upper, const char16_t *table)
{
    // Every unit that the mapping changes, beside its upper case, sorted by the latter.
    static const std::vector<std::pair<char16_t, char16_t>> changed = [table] {
        std::vector<std::pair<char16_t, char16_t>> pairs;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (table[c] != c)
                pairs.emplace_back(table[c], char16_t(c));
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    if (QChar::isSurrogate(upper))
        return std::nullopt;
    Preimages set;
    if (table[upper] == upper)
        set.units[set.count++] = upper;
    const auto first = std::lower_bound(changed.begin(), changed.end(),
                                        std::pair<char16_t, char16_t>(upper, u'\0'));
    for (auto it = first; it != changed.end() && it->first == upper; ++it) {
        if (set.count == Preimages::Max)
            return std::nullopt;
        set.units[set.count++] = it->second;
    }
    return set;
}

// Two of the needle's units, the first and the last that have Preimages, and what the
// text may hold at each: a start where either does not fit is no match. The first and
// last units are seldom both present at the right distance, so few starts are compared.
struct PairFilter
{
    qsizetype near = 0;
    qsizetype far = 0;
    Preimages nearUnits;
    Preimages farUnits;
};

std::optional<PairFilter> pairFilter(const char16_t *needle, qsizetype m, const char16_t *table)
{
    std::optional<PairFilter> filter;
    for (qsizetype k = 0; k < m; ++k) {
        const std::optional<Preimages> units = preimagesOf(needle[k], table);
        if (!units)
            continue;
        if (!filter)
            filter = PairFilter{k, k, *units, *units};
        filter->far = k;
        filter->farUnits = *units;
    }
    return filter;
}

#ifdef TEXTSEARCH_SSE2
// Lanes of `block` that hold one of `units` (splatted), all bits set in each.
inline __m128i anyOf(__m128i block, const __m128i *units, int count)
{
    __m128i hit = _mm_cmpeq_epi16(block, units[0]);
    for (int j = 1; j < count; ++j)
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(block, units[j]));
    return hit;
}
#endif

// Long texts: the starts the filter lets through, eight at a time where the processor
// compares eight units in one instruction, then each compared whole.
qsizetype scanFiltered(const char16_t *t, qsizetype n, qsizetype from, const char16_t *needle,
                       qsizetype m, const char16_t *table, const PairFilter &filter)
{
    const qsizetype last = n - m;
    qsizetype i = from;
#ifdef TEXTSEARCH_SSE2
    constexpr qsizetype Lanes = 8;
    __m128i nearUnits[Preimages::Max];
    __m128i farUnits[Preimages::Max];
    for (int j = 0; j < filter.nearUnits.count; ++j)
        nearUnits[j] = _mm_set1_epi16(short(filter.nearUnits.units[j]));
    for (int j = 0; j < filter.farUnits.count; ++j)
        farUnits[j] = _mm_set1_epi16(short(filter.farUnits.units[j]));
    // Every lane of a block is a start at or before `last`, so both loads stay in the text.
    for (; i + Lanes - 1 <= last; i += Lanes) {
        const auto *nearBlock = reinterpret_cast<const __m128i *>(t + i + filter.near);
        const auto *farBlock = reinterpret_cast<const __m128i *>(t + i + filter.far);
        const __m128i both = _mm_and_si128(
            anyOf(_mm_loadu_si128(nearBlock), nearUnits, filter.nearUnits.count),
            anyOf(_mm_loadu_si128(farBlock), farUnits, filter.farUnits.count));
        // Two mask bits per lane.
        for (auto bits = unsigned(_mm_movemask_epi8(both)); bits != 0; bits &= bits - 1) {
            const qsizetype at = i + std::countr_zero(bits) / 2;
            bits &= bits - 1;
            if (matchesAt(t, n, at, needle, m, table))
                return at;
        }
    }
#endif
    for (; i <= last; ++i) {
        if (table[t[i + filter.near]] == needle[filter.near]
            && table[t[i + filter.far]] == needle[filter.far]
            && matchesAt(t, n, i, needle, m, table)) {
            return i;
        }
    }
    return -1;
}

// From this many starts on, a search goes through the filter.
constexpr qsizetype FilterFrom = 256;
// The starts compared one by one before a filter is set up: a needle found often is
// looked for again and again, each time only a little further on, and would otherwise
// pay for setting up a filter every few units.
constexpr qsizetype NearStarts = 64;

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
    if (n - m - from >= FilterFrom) {
        const qsizetype nearLast = from + NearStarts - 1;
        const qsizetype near =
            scanFirstUnit(text.utf16(), n, from, nearLast, upperNeedle.utf16(), m, table);
        if (near >= 0)
            return near;
        from = nearLast + 1;
        if (const std::optional<PairFilter> filter = pairFilter(upperNeedle.utf16(), m, table))
            return scanFiltered(text.utf16(), n, from, upperNeedle.utf16(), m, table, *filter);
    }
    if (m < HorspoolFrom)
        return scanFirstUnit(text.utf16(), n, from, n - m, upperNeedle.utf16(), m, table);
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
