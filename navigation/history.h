#pragma once

#include "tree/link.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The places of the notebook the user has visited, oldest first, with the position of
// the current one. Each section address occurs at most once, at its latest visit;
// outside targets are never recorded. An entry reads
//   label ":" target ["#" + section address]
// with the label written as a node text's caption (":" as "#3A", "," as "#2C" ...), so
// the entry is read whole and followed from its first ":" whatever the title holds.
class History
{
public:
    static constexpr int MaxEntries = 100;

    // The entry form of a link text: NBSP for shown hard spaces, the label made of the
    // caption and the identifier, the topic in front. "" stays "".
    static QString NormalizeHistEntry(QStringView linkText);

    // Records `current` as the newest place and replaces it by the entry's decoded
    // form; a link with a target records nothing. The position moves to the newest.
    void AddToHist(TLink &current);

    // The link text that follows the entry at the position ("" while empty).
    QString followText() const;

    // One step back or forward; false at either end (or with fewer than two entries).
    bool stepBack();
    bool stepForward();

    // The labels of the entries a step back and a step forward lead to; "" at the ends.
    QString priorLabel() const;
    QString nextLabel() const;

    bool atOldest() const { return m_pos <= 1; }
    bool atNewest() const { return m_pos == m_entries.size(); }

    void clear();
    const QStringList &entries() const { return m_entries; }
    int HistPos() const { return m_pos; } // 1-based; 0 while empty

    // The label of an entry as the user reads it: the part before its first ":".
    static QString labelOf(QStringView entry);

private:
    // NormalizeHistEntry of the newest entry, made once for each newest entry.
    const QString &newestForm();

    QStringList m_entries;
    // The section address of each entry, read once when it is recorded.
    QStringList m_anchors;
    // The newest entry as a new one is compared with it, and the entry it was made from.
    QString m_newestSource;
    QString m_newestForm;
    int m_pos = 0;
};
