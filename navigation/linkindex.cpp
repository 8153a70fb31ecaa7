/*
 * Keeps a sorted list of the links worth judging and repairs it after edits instead of reading the
 * whole text again. Links point by number into a table of distinct texts, each with one verdict
 * beside it, so links that share a text share its judgement. Edit only shifts positions and
 * records stale stretches; Refresh must run with the edited text before the links there can be
 * relied on. Both walk the links by position, so whatever adds links has to keep them in text
 * order.
 */
#include "navigation/linkindex.h"

#include "text/notebooktext.h"

#include <algorithm>

bool LinkIndex::Keeps(const LinkScan::FoundLink &link)
{
    // A target decides alone; the anchor is looked at only when there is none.
    if (!link.target.isEmpty())
        return LinkScan::IsFileOrAddress(link.target);
    const QStringView prefix = NotebookText::HeaderPrefix;
    // The size test turns away an anchor that is the header prefix and nothing more, as it names
    // no section.
    return !link.bareHash && link.anchor.startsWith(prefix) && link.anchor.size() > prefix.size();
}

// Gives equal texts one number. The list, the hash and the verdicts grow together here, so a
// number indexes both the text and its verdict; texts no link uses any more stay, which keeps the
// numbers valid.
qint32 LinkIndex::textId(const QString &text)
{
    const auto known = m_textIds.constFind(text);
    if (known != m_textIds.constEnd())
        return *known;
    const auto id = qint32(m_texts.size());
    m_texts.append(text);
    m_textIds.insert(text, id);
    m_verdicts.push_back(Unjudged);
    return id;
}

void LinkIndex::add(const LinkScan::FoundLink &link, std::vector<Link> &links)
{
    if (!Keeps(link))
        return;
    const bool target = !link.target.isEmpty();
    links.push_back({link.position, qint32(link.length),
                     textId(target ? link.target : link.anchor),
                     target ? Kind::Target : Kind::Section});
}

LinkAtCaret::NameLookup LinkIndex::asking(const LinkAtCaret::NameLookup &findName)
{
    if (!findName)
        return {};
    // The name is noted before the lookup answers, so names the tree does not hold are recorded
    // too.
    return [this, &findName](const QString &name) {
        m_namesAsked.insert(name);
        return findName(name);
    };
}

qsizetype LinkIndex::Read(QStringView text, qsizetype from, qsizetype until, bool hardSpacesShown,
                          const LinkAtCaret::NameLookup &findName)
{
    return LinkScan::ScanLinks(text, from, until, hardSpacesShown, asking(findName),
                               [this](LinkScan::FoundLink &&link) { add(link, m_links); });
}

// Numbers in the later index mean nothing here, so each of its texts is first given a number of
// this index and its links are then rewritten through that table.
void LinkIndex::Append(const LinkIndex &later)
{
    std::vector<qint32> ids(later.m_texts.size());
    for (qsizetype i = 0; i < later.m_texts.size(); ++i) {
        ids[size_t(i)] = textId(later.m_texts[i]);
        // A verdict already held here wins; the later one only fills a gap.
        if (Verdict(ids[size_t(i)]) == Unjudged)
            SetVerdict(ids[size_t(i)], later.m_verdicts[size_t(i)]);
    }
    m_links.reserve(m_links.size() + later.m_links.size());
    for (Link link : later.m_links) {
        link.text = ids[size_t(link.text)];
        m_links.push_back(link);
    }
    m_namesAsked.unite(later.m_namesAsked);
}

void LinkIndex::Edit(qsizetype position, qsizetype removed, qsizetype added)
{
    const qsizetype end = position + removed;
    const qsizetype growth = added - removed;
    // Links in the removed stretch stay at its place until their line is read again.
    auto link = std::lower_bound(m_links.begin(), m_links.end(), position,
                                 [](const Link &l, qsizetype at) { return l.position < at; });
    // With 4 units at 10 replaced by 6, a link at 12 goes to 10 and one at 14 to 16. The order is
    // kept, as the next lower_bound needs.
    for (; link != m_links.end(); ++link)
        link->position = link->position < end ? position : link->position + growth;

    const auto moved = [&](qsizetype at, qsizetype inside) {
        return at < position ? at : at >= end ? at + growth : inside;
    };
    // The stretches keep their order when moved; the edited one joins them in its place,
    // merged with those it meets.
    std::vector<Stretch> merged;
    merged.reserve(m_stale.size() + 1);
    const auto append = [&merged](const Stretch &stretch) {
        if (!merged.empty() && stretch.from <= merged.back().to)
            merged.back().to = std::max(merged.back().to, stretch.to);
        else
            merged.push_back(stretch);
    };
    const Stretch edited{position, position + added};
    bool placed = false;
    for (const Stretch &stretch : m_stale) {
        // An end that fell inside the removed units widens to the edit's own bounds: for that same
        // edit, an older stretch 12 to 20 becomes 10 to 22.
        const Stretch now{moved(stretch.from, position), moved(stretch.to, position + added)};
        if (!placed && edited.from < now.from) {
            append(edited);
            placed = true;
        }
        append(now);
    }
    if (!placed)
        append(edited);
    m_stale.swap(merged);
}

// A pure deletion adds nothing to this sum, though its empty stretch still makes Refresh read the
// line again.
qsizetype LinkIndex::StaleSize() const
{
    qsizetype size = 0;
    for (const Stretch &stretch : m_stale)
        size += stretch.to - stretch.from;
    return size;
}

QList<LinkScan::LineSpan> LinkIndex::Refresh(QStringView text, bool hardSpacesShown,
                                             const LinkAtCaret::NameLookup &findName)
{
    // The whole lines around each edited stretch: the rules read a line as a whole. The
    // links dropped are those in the lines or in the stretch: a change reported through
    // the final block end (a whole text replaced) leaves some past the text.
    QList<LinkScan::LineSpan> lines;
    std::vector<Stretch> dropped;
    for (const Stretch &stretch : m_stale) {
        const qsizetype from = LinkScan::LineAt(text, stretch.from).start;
        // The stretch's end lies just after the written units, so after a line break typed at 10
        // (stretch 10 to 11) both halves of the split line are read.
        const LinkScan::LineSpan last = LinkScan::LineAt(text, stretch.to);
        const qsizetype end = last.start + last.length;
        // Stretches in one line meet here, so its links are not added twice; the next line starts
        // one past this end and gets its own span.
        if (!lines.isEmpty() && from <= lines.back().start + lines.back().length) {
            lines.back().length = std::max(end, lines.back().start + lines.back().length)
                                  - lines.back().start;
            dropped.back().to = std::max({dropped.back().to, end, stretch.to});
        } else {
            lines.append({from, end - from});
            dropped.push_back({from, std::max(end, stretch.to)});
        }
    }
    m_stale.clear();
    if (lines.isEmpty())
        return lines;

    const LinkAtCaret::NameLookup lookup = asking(findName);
    std::vector<Link> links;
    links.reserve(m_links.size());
    auto old = m_links.cbegin();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LinkScan::LineSpan &span = lines[i];
        while (old != m_links.cend() && old->position < span.start)
            links.push_back(*old++);
        // Old links of the span are skipped before the scan adds the fresh ones, so the new list
        // comes out in text order.
        while (old != m_links.cend() && old->position <= dropped[size_t(i)].to)
            ++old;
        // The lines that start in [start, its last line's break].
        LinkScan::ScanLinks(text, span.start, span.start + span.length + 1, hardSpacesShown,
                            lookup, [&](LinkScan::FoundLink &&link) { add(link, links); });
    }
    links.insert(links.end(), old, m_links.cend());
    m_links.swap(links);
    return lines;
}

void LinkIndex::ForgetVerdicts()
{
    std::fill(m_verdicts.begin(), m_verdicts.end(), Unjudged);
}

qsizetype LinkIndex::MemoryBytes() const
{
    // Heap blocks carry a header of about two words; a hash node holds its key and
    // value, its span about one byte more per slot.
    constexpr qsizetype block = 16;
    qsizetype bytes = qsizetype(m_links.capacity() * sizeof(Link))
                      + qsizetype(m_verdicts.capacity() * sizeof(qint32))
                      + m_texts.capacity() * qsizetype(sizeof(QString)) + block;
    for (const QString &text : m_texts)
        bytes += block + (text.size() + 1) * qsizetype(sizeof(QChar));
    // The hash keys share their characters with the text list, counted above, so only the string
    // objects are added.
    bytes += m_textIds.capacity() * qsizetype(sizeof(QString) + sizeof(qint32) + 4 + 1);
    for (const QString &name : m_namesAsked)
        bytes += block + (name.size() + 1) * qsizetype(sizeof(QChar)) + qsizetype(sizeof(QString)) + 1;
    return bytes;
}
