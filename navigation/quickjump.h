#pragma once

#include "navigation/linkscan.h"

#include <QList>
#include <QString>
#include <QStringView>

// Ranking sections for a few typed letters: sections whose identifier begins with
// them first, then those with a title word beginning with them, then those holding
// them anywhere in identifier or title; text order within each group. Letter case is
// ignored as Find ignores it, and a hard space matches an ordinary one.
class QuickJump
{
public:
    explicit QuickJump(const QList<LinkScan::Section> &sections = {});

    // Indexes into the sections, best first; every section for an empty query.
    QList<qsizetype> Rank(QStringView query) const;

private:
    struct Prepared
    {
        QString identifier; // upper case, hard spaces as ordinary ones
        QString title;
    };
    QList<Prepared> m_sections;
};
