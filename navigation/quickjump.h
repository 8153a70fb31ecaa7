#pragma once

#include "navigation/linkscan.h"

#include <QList>
#include <QString>
#include <QStringView>

// Ranking sections and fragment addresses for a few typed letters: those whose
// identifier begins with them first, then those with a title word beginning with them,
// then those holding them anywhere in identifier or title; text order within each
// group. Letter case is ignored as Find ignores it, and a hard space matches an
// ordinary one.
class QuickJump
{
public:
    explicit QuickJump(const QList<LinkScan::Section> &sections = {},
                       const QList<LinkScan::Section> &fragments = {});

    // Indexes, best first: below the number of sections a section, from there on a
    // fragment (its index minus the number of sections). Every section, and no
    // fragment, for an empty query.
    QList<qsizetype> Rank(QStringView query) const;

private:
    struct Prepared
    {
        QString identifier; // upper case, hard spaces as ordinary ones
        QString title;
        qsizetype position = 0;
        qsizetype index = 0; // as Rank gives it
    };
    QList<Prepared> m_entries; // sections and fragments in text order
    qsizetype m_sections = 0;
};
