// Any bytes read as a tree file give a well-formed tree; written and read again it gives
// the same nodes, and a second write the same bytes.
#include "storage/textfile.h"
#include "storage/treefile.h"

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
    const TreeFile::ReadResult read = TreeFile::ParseTree(bytes);
    if ((read.errorLine > 0) == read.error.isEmpty())
        std::abort();
    int previous = -1;
    for (const TreeFile::Node &node : read.nodes) {
        if (node.level < 0 || node.level > previous + 1)
            std::abort();
        previous = node.level;
    }
    const QByteArray written = TreeFile::SerializeTree(read.nodes);
    const TreeFile::ReadResult again = TreeFile::ParseTree(written);
    if (again.errorLine != 0 || !again.clean || again.nodes.size() != read.nodes.size())
        std::abort();
    for (qsizetype i = 0; i < read.nodes.size(); ++i) {
        if (again.nodes[i].level != read.nodes[i].level
            || again.nodes[i].text != read.nodes[i].text) {
            std::abort();
        }
    }
    if (TreeFile::SerializeTree(again.nodes) != written)
        std::abort();
    return 0;
}
