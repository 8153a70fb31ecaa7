#include "navigation/storequeries.h"

#include "storage/textstore.h"
#include "text/notebooktext.h"

namespace StoreQueries {

qsizetype SectionHeaderAt(const TextStore &store, qsizetype position)
{
    // Backward from just after the start of the position's line, so a header the
    // position is in counts; a prefix inside a line is passed over.
    qsizetype from = store.lineStart(store.lineOf(position)) + 1;
    for (;;) {
        const qsizetype found =
            store.find(NotebookText::HeaderPrefix, from, TextStore::Direction::Backward);
        if (found <= 0 || store.at(found - 1) == u'\n')
            return found;
        from = found;
    }
}

} // namespace StoreQueries
