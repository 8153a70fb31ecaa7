#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class AddressIndex;

// The places of the section signs (AddressIndex) ordered by their heads in upper case,
// so that the first place whose text begins with an address is found by binary search
// instead of trying every place in turn. Built when first asked and again after a place
// comes or goes; edits elsewhere keep it, and a head changed in place (typing in a header)
// is taken in without sorting again while it keeps its place in the order.
class AddressOrder
{
public:
    explicit AddressOrder(AddressIndex &addresses);

    // True when find() can answer for `upperNeedle`: it begins with the section sign,
    // is shorter than a kept head and breaks no line before its last unit.
    static bool answers(QStringView upperNeedle);

    // The first place at or after `from` where the text begins with `upperNeedle` (in
    // upper case, as TextSearch compares); failing that, with `wrap`, the first place
    // before `from`. -1 when there is none.
    qsizetype find(QStringView upperNeedle, qsizetype from, bool wrap);

private:
    void rebuild();
    // Takes in heads changed in place; false when the order must be built again.
    bool repair();
    // Orders (key, rank) pairs.
    bool before(int rankA, int rankB) const;
    QStringView keyOf(int rank) const;
    // Of the ranks order[a, b): the smallest one at or above `rank`, or -1.
    int firstRankFrom(int a, int b, int rank) const;

    AddressIndex &m_addresses;
    quint64 m_generation = 0;
    // The heads in upper case: the head of the place of rank r is m_keys[m_keyStart[r],
    // m_keyStart[r] + m_keyLength[r]). A head changed in place is appended anew.
    QString m_keys;
    std::vector<int> m_keyStart;
    std::vector<int> m_keyLength;
    // The heads the keys were made from (shared with the index's entries while they
    // stand), and where each rank stands in the order.
    std::vector<QString> m_heads;
    std::vector<int> m_where;
    // Ranks ordered by key, then by rank. m_runs[l] holds the same ranks with each
    // aligned run of 2^l of them sorted by rank (m_runs[0] is the order itself), so the
    // smallest rank of any stretch of keys comes from a few binary searches.
    std::vector<std::vector<int>> m_runs;
    // The stretch of the order found for the last needle (a jump is often repeated:
    // "next", back and forward).
    QString m_lastNeedle;
    int m_lastFirst = 0;
    int m_lastEnd = 0;
};
