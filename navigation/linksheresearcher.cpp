#include "navigation/linksheresearcher.h"

#include "navigation/resultsindex.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>

namespace {

// A slice of a scan: long enough to make progress, short enough to keep typing and
// painting smooth.
constexpr int SliceMs = 8;
constexpr qsizetype LinesSlice = qsizetype(1) << 20;

} // namespace

bool LinksHereSearcher::start(qsizetype caret, ResultsModel &model)
{
    m_scanPos = 0;
    m_found = 0;
    m_nameLinks.clear();
    m_nameLinksShown = 0;
    m_nameCaptions.clear();
    m_needles.clear();
    m_index.prepareLinks();

    const LinkScan::AddressResolver &addresses = m_index.addresses();
    m_target = LinkScan::SectionAt(m_index.sections(), caret);
    if (m_target < 0)
        return false;
    QList<ResultRow> rows;
    m_needles = addresses.AddressesLeadingTo(m_target);
    const QList<ResultsIndex::TreeItem> &items = m_index.items();
    for (int i = 0; i < items.size(); ++i) {
        const ResultsIndex::TreeItem &item = items[i];
        if (!item.caption.isEmpty()
            && LinkScan::SectionOf({0, 0, item.text, item.link.Target, item.link.Anchor},
                                   addresses, {})
                   == m_target) {
            // Its name, written in the text, may lead here (a name link, "#" + name).
            m_needles.append(item.caption);
        }
        if (!ResultsIndex::LeadsToSection(item.link)
            || addresses.Resolve(item.link.Anchor) != m_target) {
            continue;
        }
        rows.append({ResultRow::Kind::TreeItem, 0, 0, i, {}});
        // Its caption written in the text is a name link to the section too; the
        // scan looks for it slice by slice.
        if (m_index.nameLookup(item.caption) == item.text)
            m_nameCaptions.append({item.caption, item.text});
    }
    m_found += int(rows.size());
    model.append(rows);
    return true;
}

bool LinksHereSearcher::step(ResultsModel &model)
{
    QElapsedTimer clock;
    clock.start();
    const QString &text = m_index.text();
    QList<ResultRow> rows;
    const auto lookup = [this](const QString &name) { return m_index.nameLookup(name); };
    const auto judge = [&](LinkScan::FoundLink &&link) {
        if (LinkScan::SectionOf(link, m_index.addresses(), lookup) != m_target)
            return;
        appendNameLinksBefore(link.position + 1, rows);
        if (!rows.isEmpty() && rows.back().position == link.position)
            return; // already listed as a name link
        if (inTargetHeader(link.position))
            return;
        rows.append({ResultRow::Kind::Text, link.position, link.length, -1, {}});
    };
    do {
        // The slice ends at a line start.
        const qsizetype newline =
            text.indexOf(u'\n', std::min(m_scanPos + LinesSlice, text.size()) - 1);
        const qsizetype sliceEnd = newline < 0 ? text.size() : newline + 1;
        scanLines(m_scanPos, sliceEnd, judge);
        m_scanPos = sliceEnd;
    } while (m_scanPos < text.size() && clock.elapsed() < SliceMs);
    const bool done = m_scanPos >= text.size();
    appendNameLinksBefore(done ? text.size() + 1 : m_scanPos, rows);
    m_found += int(rows.size());
    model.append(rows);
    return done;
}

void LinksHereSearcher::scanLines(qsizetype from, qsizetype until,
                                  const std::function<void(LinkScan::FoundLink &&)> &judge)
{
    const QString &text = m_index.text();
    const bool hardSpaces = m_index.hardSpaces();
    // Only the lines that hold what a link to the section holds are read by the rules.
    const QList<LinkScan::LineSpan> lines = LinkScan::LinesHolding(text, m_needles, from, until);
    const auto lookup = [this](const QString &name) { return m_index.nameLookup(name); };
    // Name links to the section in these lines go ahead of their other links.
    for (const NameLink &name : std::as_const(m_nameCaptions)) {
        for (const LinkScan::LineSpan &line : lines) {
            const QList<LinkScan::FoundLink> found =
                LinkScan::NameLinksOf(text, name.caption, name.nodeText, hardSpaces, lookup,
                                      line.start, line.start + line.length + 1);
            for (const LinkScan::FoundLink &place : found)
                m_nameLinks.append({ResultRow::Kind::Text, place.position, place.length, -1, {}});
        }
    }
    if (m_nameCaptions.size() > 1) {
        std::sort(m_nameLinks.begin() + m_nameLinksShown, m_nameLinks.end(),
                  [](const ResultRow &a, const ResultRow &b) { return a.position < b.position; });
    }
    for (const LinkScan::LineSpan &line : lines)
        LinkScan::ScanLinks(text, line.start, line.start + 1, hardSpaces, lookup, judge);
}

void LinksHereSearcher::appendNameLinksBefore(qsizetype position, QList<ResultRow> &rows)
{
    while (m_nameLinksShown < m_nameLinks.size()
           && m_nameLinks[m_nameLinksShown].position < position) {
        const ResultRow &row = m_nameLinks[m_nameLinksShown++];
        if (!inTargetHeader(row.position))
            rows.append(row);
    }
}

bool LinksHereSearcher::inTargetHeader(qsizetype position) const
{
    // The section's own header names it, but does not lead to it from elsewhere.
    if (m_target < 0)
        return false;
    const QString &text = m_index.text();
    const qsizetype header = m_index.sections()[m_target].position;
    const LinkScan::LineSpan line = LinkScan::LineAt(text, header);
    return position >= header && position < line.start + line.length;
}
