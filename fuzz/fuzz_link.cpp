// Any text decodes as a link, and the node text built from it decodes again, without a
// sanitizer report; read in its parts around a ":#", a text decodes as read whole. (No
// round-trip equality is asserted: a web target gains its scheme again each round, and
// some malformed texts change their node type on the way.)
#include "tree/link.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TLink link = LinkCodec::ParseLink(text);
    const QString built = LinkCodec::BuildNodeText(link);
    const TLink again = LinkCodec::ParseLink(built);
    if (LinkCodec::BuildNodeText(again).isNull() != built.isNull())
        std::abort();
    LinkCodec::TypeNumber(text);
    // Read in the parts around a ":#" or whole, the text decodes alike.
    const qsizetype join = text.indexOf(QStringLiteral(":#"));
    if (join >= 0
        && !(LinkCodec::ParseAddressLink(QStringView(text).first(join),
                                         QStringView(text).sliced(join + 2))
             == link)) {
        std::abort();
    }
    return 0;
}
