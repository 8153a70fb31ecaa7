#include "navigation/findsearcher.h"

#include "navigation/resultsmodel.h"
#include "text/textsearch.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

// A slice of a search: long enough to make progress, short enough to keep typing and
// painting smooth.
constexpr int SliceMs = 8;
constexpr qsizetype FindSlice = qsizetype(1) << 20;

} // namespace

bool FindSearcher::start(const QString &text, const QString &query)
{
    m_text = &text;
    m_upperQuery = TextSearch::UpperCase(query);
    m_scanPos = 0;
    m_found = 0;
    return !m_upperQuery.isEmpty();
}

bool FindSearcher::step(ResultsModel &model)
{
    QElapsedTimer clock;
    clock.start();
    const QString &text = *m_text;
    QList<ResultRow> rows;
    const qsizetype length = m_upperQuery.size();
    do {
        const qsizetype end = std::min(text.size(), m_scanPos + FindSlice);
        // Matches that start in this slice, whole.
        const QStringView window =
            QStringView(text).first(std::min(text.size(), end + length - 1));
        for (qsizetype at = TextSearch::IndexOfUpper(window, m_upperQuery, m_scanPos); at >= 0;
             at = TextSearch::IndexOfUpper(window, m_upperQuery, at + 1)) {
            rows.append({ResultRow::Kind::Text, at, length, -1, {}});
        }
        m_scanPos = end;
    } while (m_scanPos < text.size() && clock.elapsed() < SliceMs);
    m_found += int(rows.size());
    model.append(rows);
    return m_scanPos >= text.size();
}
