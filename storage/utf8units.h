#pragma once

#include <QChar>
#include <QtGlobal>

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Utf8Units {

// Writes the code point that starts with `c`, a unit of 0x80 or above already taken from
// `p`, as UTF-8 at `out` and returns the end. A surrogate pair takes its second unit from
// `p`; a surrogate without its partner becomes U+FFFD. Callers make room for three bytes
// a unit.
Q_ALWAYS_INLINE char *AppendNonAscii(char *out, char32_t c, const char16_t *&p, const char16_t *end)
{
    if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
        return out;
    }
    if (QChar::isSurrogate(c)) {
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            c = QChar::surrogateToUcs4(char16_t(c), *p++);
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
            return out;
        }
        c = QChar::ReplacementCharacter;
    }
    *out++ = char(0xE0 | (c >> 12));
    *out++ = char(0x80 | ((c >> 6) & 0x3F));
    *out++ = char(0x80 | (c & 0x3F));
    return out;
}

// How many of the eight units at `p` are ASCII other than CR and LF: the units at the
// start of a line's text that go to the file as they are. Writes their bytes at `out`,
// with up to eight bytes more that the caller writes over.
Q_ALWAYS_INLINE int PlainAsciiRun(const char16_t *p, char *out)
{
#if defined(__SSE2__)
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i ascii =
        _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xFF80))), _mm_setzero_si128());
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(units, _mm_set1_epi16('\n')),
                                        _mm_cmpeq_epi16(units, _mm_set1_epi16('\r')));
    // Only the plain units' bytes count, and those packed come out as they are.
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
    const unsigned stops = ~unsigned(_mm_movemask_epi8(_mm_andnot_si128(breaks, ascii))) & 0xFFFF;
    return stops == 0 ? 8 : std::countr_zero(stops) / 2;
#else
    for (int i = 0; i < 8; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80 || c == u'\n' || c == u'\r')
            return i;
        out[i] = char(c);
    }
    return 8;
#endif
}

} // namespace Utf8Units
