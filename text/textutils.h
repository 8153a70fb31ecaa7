#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The routines below work unit by unit on views, copying nothing: for sets of the
// basic plane, which is what trimming and testing by unit agree with.

// True when the unit `c` is one of the units of `set`.
inline bool HoldsUnit(QStringView set, QChar c)
{
    for (const QChar member : set) {
        if (member == c)
            return true;
    }
    return false;
}

// `text` without the leading units that belong to `set`.
inline QStringView TrimmedLeft(QStringView text, QStringView set)
{
    while (!text.isEmpty() && HoldsUnit(set, text.front()))
        text = text.sliced(1);
    return text;
}

// `text` without the trailing units that belong to `set`.
inline QStringView TrimmedRight(QStringView text, QStringView set)
{
    while (!text.isEmpty() && HoldsUnit(set, text.back()))
        text.chop(1);
    return text;
}

// True when `text` begins with `lowerPrefix` once its letters A-Z are lower case.
inline bool StartsWithAsciiLower(QStringView text, QStringView lowerPrefix)
{
    if (text.size() < lowerPrefix.size())
        return false;
    for (qsizetype i = 0; i < lowerPrefix.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        if (c != lowerPrefix[i].unicode())
            return false;
    }
    return true;
}

// True when `text` equals `upper` once its letters a-z are upper case.
inline bool EqualsAsciiUpper(QStringView text, QStringView upper)
{
    if (text.size() != upper.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        if (c != upper[i].unicode())
            return false;
    }
    return true;
}

// The place of the first unit at or after `from` that is one of `units`, or text.size():
// eight units at a time where the processor allows, for scans over long texts.
template<typename... Units>
inline qsizetype IndexOfAnyUnit(QStringView text, qsizetype from, Units... units)
{
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
#if defined(__SSE2__)
    for (; from + 8 <= size; from += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from));
        __m128i found = _mm_setzero_si128();
        ((found = _mm_or_si128(found, _mm_cmpeq_epi16(block, _mm_set1_epi16(short(units))))),
         ...);
        const unsigned bits = unsigned(_mm_movemask_epi8(found));
        if (bits != 0)
            return from + std::countr_zero(bits) / 2;
    }
#endif
    while (from < size && !((data[from] == char16_t(units)) || ...))
        ++from;
    return std::min(from, size);
}

// Calls `visit(at)` for each unit at or after `from` that is one of `units`, in text order,
// until it returns false: the units found eight at a time, as IndexOfAnyUnit finds them,
// without searching a block again after each one.
template<typename Visit, typename... Units>
inline void ForEachOfUnits(QStringView text, qsizetype from, Visit &&visit, Units... units)
{
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
#if defined(__SSE2__)
    for (; from + 8 <= size; from += 8) {
        // The text is fetched ahead: a visit may work long enough between two blocks for
        // the memory to fall behind.
        _mm_prefetch(reinterpret_cast<const char *>(data + from) + 512, _MM_HINT_T0);
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from));
        __m128i found = _mm_setzero_si128();
        ((found = _mm_or_si128(found, _mm_cmpeq_epi16(block, _mm_set1_epi16(short(units))))),
         ...);
        // Two bits for each unit found.
        for (unsigned bits = unsigned(_mm_movemask_epi8(found)); bits != 0; bits &= bits - 1) {
            const int bit = std::countr_zero(bits);
            bits &= bits - 1;
            if (!visit(from + bit / 2))
                return;
        }
    }
#endif
    for (; from < size; ++from) {
        if (((data[from] == char16_t(units)) || ...) && !visit(from))
            return;
    }
}

} // namespace TextUtils
