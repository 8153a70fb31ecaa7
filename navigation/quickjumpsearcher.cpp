/*
 * Turns the index's kept ranking into result rows and refills the model with them. The index is
 * only read here, so its updateSections and updateRanking must have run after the last edit for
 * indexes and positions to fit the text.
 */
#include "navigation/quickjumpsearcher.h"

#include "navigation/resultsindex.h"
#include "navigation/resultsmodel.h"

void QuickJumpSearcher::rank(const QString &query, ResultsModel &model)
{
    const QList<LinkScan::Section> &sections = m_index.sections();
    const QList<LinkScan::Section> &fragments = m_index.fragments();
    QList<ResultRow> rows;
    const QList<qsizetype> ranked = m_index.ranking().Rank(query);
    rows.reserve(ranked.size());
    for (const qsizetype i : ranked) {
        if (i < sections.size()) {
            rows.append({ResultRow::Kind::Section, sections[i].position, 0, -1, {}});
            continue;
        }
        // A fragment address: its section is followed, then the address marked.
        const LinkScan::Section &fragment = fragments[i - sections.size()];
        // The length covers the address alone, without its brackets.
        rows.append({ResultRow::Kind::Text, fragment.position, fragment.address.size(), -1, {}});
    }
    m_found = int(rows.size());
    model.reset(m_index.text(), sections, {});
    model.append(rows);
}
