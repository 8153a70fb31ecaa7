#pragma once

#include "navigation/linkscan.h"
#include "navigation/resultsmodel.h"

#include <QHash>
#include <QList>
#include <QString>

class ResultsIndex;

// Broken links: the tree's items and the text's links that lead to a section no header
// has or name a file or program that is missing. The text's links are read and judged by
// the index's link checker on its workers (or, kept from an earlier check, read again
// only where the text was edited); rows are taken from them as they come. Web and mail
// addresses, never fetched, follow the broken links folded into one row.
class LinkCheckSearcher
{
public:
    explicit LinkCheckSearcher(ResultsIndex &index) : m_index(index) {}

    // Starts a check of the index's text; files and programs are looked for in
    // `directory`. The broken tree items (and the kept links, judged whole, when they
    // serve) are appended to `model` at once.
    void start(const QString &directory, ResultsModel &model);
    // Appends the rows the workers found so far to `model`; returns whether the check is
    // done. A check done on the workers leaves its links kept: linksKept() then holds.
    bool step(ResultsModel &model);
    // Appends the row that holds the unchecked addresses folded, when there are any.
    void finish(ResultsModel &model);
    // The rows the folded row holds, given out once.
    QList<ResultRow> takeFolded();

    // True once the last step kept the links the workers read.
    bool linksKept() const { return m_linksKept; }
    int found() const { return m_found; }
    int broken() const { return m_broken; }

private:
    LinkScan::TargetState checkTarget(const QString &target);

    ResultsIndex &m_index;
    QString m_directory;
    QList<ResultRow> m_notChecked; // web and mail targets, listed after the broken
    QList<ResultRow> m_folded;     // the same, behind the row that opens them
    QHash<QString, LinkScan::TargetState> m_checked; // targets looked for in this check
    int m_found = 0;
    int m_broken = 0;
    bool m_linksKept = false;
};
