#pragma once

#include <QString>

class ResultsModel;

// Find everywhere: every place of the text that holds the query, letter case ignored,
// listed in text order a slice at a time, so rows show while the rest is searched.
class FindSearcher
{
public:
    // Starts a search of `text` (kept by the caller until the search ends) for `query`;
    // false when there is nothing to look for.
    bool start(const QString &text, const QString &query);
    // Searches slices for a few milliseconds and appends their rows to `model`; returns
    // whether the text is searched to its end.
    bool step(ResultsModel &model);
    int found() const { return m_found; }

private:
    const QString *m_text = nullptr;
    QString m_upperQuery;
    qsizetype m_scanPos = 0;
    int m_found = 0;
};
