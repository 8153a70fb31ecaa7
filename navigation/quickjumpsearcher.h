#pragma once

#include <QString>

class ResultsIndex;
class ResultsModel;

// Quick jump: the sections and fragment addresses of the index's text ranked for the
// typed letters, listed at once (the ranking is kept by the index).
class QuickJumpSearcher
{
public:
    explicit QuickJumpSearcher(const ResultsIndex &index) : m_index(index) {}

    // Lists in `model`, over the index's text, what `query` ranks.
    void rank(const QString &query, ResultsModel &model);
    int found() const { return m_found; }

private:
    const ResultsIndex &m_index;
    int m_found = 0;
};
