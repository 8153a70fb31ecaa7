#pragma once

#include <QObject>
#include <QString>
#include <QStringView>

#include <vector>

class QTextDocument;

// The places of the section signs (AddressIndex) ordered by their heads in upper case,
// so that the first place whose text begins with an address is found by binary search
// instead of trying every place in turn. Built when first asked and again after a place
// comes or goes or a head changes; edits elsewhere keep it.
class AddressOrder : public QObject
{
    Q_OBJECT

public:
    explicit AddressOrder(QTextDocument *document, QObject *parent = nullptr);

    // The one order of `document`, made on first use and owned by the document.
    static AddressOrder &of(QTextDocument *document);

    // True when find() can answer for `upperNeedle`: it begins with the section sign,
    // is shorter than a kept head and breaks no line before its last unit.
    static bool answers(QStringView upperNeedle);

    // The first place at or after `from` where the text begins with `upperNeedle` (in
    // upper case, as TextSearch compares); failing that, with `wrap`, the first place
    // before `from`. -1 when there is none.
    qsizetype find(QStringView upperNeedle, qsizetype from, bool wrap);

private:
    void rebuild();
    QStringView keyOf(int rank) const;
    // Of the ranks order[a, b): the smallest one at or above `rank`, or -1.
    int firstRankFrom(int a, int b, int rank) const;
    // Of the ranks order[a, b): the smallest one.
    int firstRank(int a, int b) const;

    QTextDocument *m_document = nullptr;
    quint64 m_generation = 0;
    bool m_built = false;
    // The heads in upper case, one after another in text order; the head of the place
    // of rank r is m_keys[m_keyStart[r], m_keyStart[r + 1]).
    QString m_keys;
    std::vector<int> m_keyStart;
    // Ranks ordered by key, then by rank. m_runs[l] holds the same ranks with each
    // aligned run of 2^l of them sorted by rank (m_runs[0] is the order itself), so the
    // smallest rank of any stretch of keys comes from a few binary searches.
    std::vector<std::vector<int>> m_runs;
};
