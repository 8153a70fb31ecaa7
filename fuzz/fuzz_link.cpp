// Any text decodes as a link; the node text built from it decodes to a link whose own
// node text is the same: one round brings every link to a fixed point.
#include "tree/link.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TLink link = LinkCodec::ParseLink(text);
    const QString built = LinkCodec::BuildNodeText(link);
    const TLink again = LinkCodec::ParseLink(built);
    if (LinkCodec::BuildNodeText(again) != built)
        std::abort();
    LinkCodec::TypeNumber(text);
    return 0;
}
