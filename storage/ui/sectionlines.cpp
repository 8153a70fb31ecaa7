#include "storage/ui/sectionlines.h"

#include "storage/ui/addressindex.h"
#include "text/notebooktext.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

bool isHeaderPlace(const AddressIndex::Entry &entry)
{
    // A soft line break inside a block ends a line too, as in the stored text.
    return (entry.startsBlock() || entry.before == QChar::LineSeparator)
        && entry.head.startsWith(NotebookText::HeaderPrefix);
}

// The whole line from the entry's section sign on.
QString readLine(const QTextDocument *document, const AddressIndex::Entry &entry)
{
    if (entry.headComplete())
        return entry.head.endsWith(u'\n') ? entry.head.chopped(1) : entry.head;
    const QTextBlock block = document->findBlock(entry.position);
    QString line = block.text().mid(entry.position - block.position());
    const qsizetype softBreak = line.indexOf(QChar::LineSeparator);
    if (softBreak >= 0)
        line.truncate(softBreak);
    return line;
}

} // namespace

SectionLines::SectionLines(QTextDocument *document, AddressIndex &addresses)
    : m_document(document)
    , m_addresses(addresses)
{
}

QStringList SectionLines::lines() const
{
    const std::vector<AddressIndex::Entry> &entries = m_addresses.entries();
    std::vector<Line> kept;
    kept.reserve(m_kept.size() + 16);
    QStringList lines;
    lines.reserve(qsizetype(m_kept.size()) + 16);
    auto known = m_kept.begin();
    for (const AddressIndex::Entry &entry : entries) {
        if (!isHeaderPlace(entry))
            continue;
        while (known != m_kept.end() && known->position < entry.position)
            ++known;
        QString line = known != m_kept.end() && known->position == entry.position
            ? std::move(known->text)
            : readLine(m_document, entry);
        lines.append(line);
        kept.push_back({entry.position, std::move(line)});
    }
    m_kept = std::move(kept);
    return lines;
}

void SectionLines::noteEdit(const NotebookEdit &edit)
{
    // A document without a layout announces no ranges: every line is read again.
    if (!edit.known) {
        m_kept.clear();
        return;
    }
    const int position = edit.position;
    const int removed = edit.removed;
    // A line is read again when the change reaches into it, its line break or the unit
    // before its sign; the lines after the change move with it.
    const auto endsBefore = [](const Line &line, int at) {
        return line.position + line.text.size() < at;
    };
    auto first = std::lower_bound(m_kept.begin(), m_kept.end(), position, endsBefore);
    auto last = first;
    while (last != m_kept.end() && last->position <= position + removed)
        ++last;
    const auto after = m_kept.erase(first, last);
    for (auto it = after; it != m_kept.end(); ++it)
        it->position += edit.growth();
}
