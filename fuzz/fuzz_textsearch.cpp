// A case-blind search finds, in any text, exactly what a plain search in upper-cased
// copies finds: the input's first bytes choose the needle and where the search starts,
// the rest are the text's UTF-16 units (lone surrogates and all).
#include "text/textsearch.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const qsizetype needleAt = data[0];
    const qsizetype needleLength = 1 + data[1] % 16;
    const qsizetype from = qsizetype(data[2]) * 8 - 8;
    const bool lowerNeedle = data[3] & 1;
    QString text;
    for (size_t i = 4; i + 1 < size; i += 2)
        text.append(QChar(char16_t(data[i] | data[i + 1] << 8)));
    if (text.isEmpty())
        return 0;
    QString needle = text.mid(needleAt % text.size(), needleLength);
    if (lowerNeedle)
        needle = needle.toLower();
    const qsizetype expected = TextSearch::UpperCase(text).indexOf(
        TextSearch::UpperCase(needle), qMax<qsizetype>(from, 0), Qt::CaseSensitive);
    if (TextSearch::IndexOf(text, needle, from) != expected)
        std::abort();
    return 0;
}
