#pragma once

#include "navigation/linkscan.h"
#include "navigation/resultsmodel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ResultsIndex;

// What links here: everything that leads to the section at the caret from elsewhere (the
// tree items, then the text's links in text order, name links among them), read a slice
// of lines at a time; only the lines holding what every link to it holds are read by the
// link rules.
class LinksHereSearcher
{
public:
    explicit LinksHereSearcher(ResultsIndex &index) : m_index(index) {}

    // Starts listing what leads to the section holding `caret` in the index's text, its
    // tree items appended to `model` at once; false when the caret is above every section.
    bool start(qsizetype caret, ResultsModel &model);
    // Reads slices for a few milliseconds and appends their rows to `model`; returns
    // whether the text is read to its end.
    bool step(ResultsModel &model);
    int found() const { return m_found; }
    // The section whose links are listed, or -1.
    qsizetype target() const { return m_target; }

private:
    void scanLines(qsizetype from, qsizetype until,
                   const std::function<void(LinkScan::FoundLink &&)> &judge);
    void appendNameLinksBefore(qsizetype position, QList<ResultRow> &rows);
    // Whether `position` lies in the header line of the section whose links are listed.
    bool inTargetHeader(qsizetype position) const;

    struct NameLink
    {
        QString caption;
        QString nodeText;
    };

    ResultsIndex &m_index;
    qsizetype m_target = -1;
    QList<NameLink> m_nameCaptions; // tree items whose name, written, leads to it
    QStringList m_needles;          // what every link to it holds; see LinesHolding
    QList<ResultRow> m_nameLinks;   // name links to it, in text order, not yet listed
    qsizetype m_nameLinksShown = 0;
    qsizetype m_scanPos = 0;
    int m_found = 0;
};
