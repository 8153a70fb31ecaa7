#pragma once

#include <QChar>
#include <QtGlobal>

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

} // namespace Utf8Units
