// Any bytes read as the notebook text, saved and read again give the same text, and the
// second save writes the same bytes as the first.
#include "storage/textfile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool codePage = [] {
        TextFile::SetSystemCodePageForTesting(QStringLiteral("windows-1250"));
        return true;
    }();
    (void)codePage;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TextFile::ReadResult read = TextFile::DecodeText(bytes);
    if (!read.error.isEmpty())
        return 0;
    if (!read.text.isEmpty() && !read.text.endsWith(u'\n'))
        std::abort();
    if (read.text.contains(u'\r'))
        std::abort();
    const QByteArray saved = TextFile::EncodeTextFile(read.text);
    const TextFile::ReadResult again = TextFile::DecodeText(saved);
    // A surrogate without its partner (from malformed UTF-16) is written as U+FFFD.
    if (again.text != read.text && read.text.isValidUtf16())
        std::abort();
    if (TextFile::EncodeTextFile(again.text) != saved)
        std::abort();
    return 0;
}
