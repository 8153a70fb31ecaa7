#include "storage/ui/addressorder.h"

#include "storage/ui/addressindex.h"
#include "text/textsearch.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace {

constexpr char16_t SectionSign = u'\u00A7';
// A stretch of the order this short is read whole rather than through the runs.
constexpr int ShortStretch = 32;
// Places tried one after another in text order before a long stretch is searched.
constexpr int NearbyPlaces = 16;
// More heads changed in place than this: the order is built again.
constexpr int FewChanges = 16;

// Compares UTF-16 units one by one: every text that begins with a given one then lies
// in one stretch of the order.
int compareUnits(QStringView a, QStringView b)
{
    return std::u16string_view(a.utf16(), size_t(a.size()))
        .compare(std::u16string_view(b.utf16(), size_t(b.size())));
}

bool unitsBefore(QStringView a, QStringView b)
{
    return compareUnits(a, b) < 0;
}

} // namespace

AddressOrder::AddressOrder(AddressIndex &addresses)
    : m_addresses(addresses)
{
}

bool AddressOrder::answers(QStringView upperNeedle)
{
    // A kept head is cut after a line break and after HeadLength units; a needle it holds
    // whole (one unit to spare, which tells a surrogate pair from a lone unit) is decided
    // by the head alone.
    if (upperNeedle.isEmpty() || upperNeedle.front() != SectionSign
        || upperNeedle.size() >= AddressIndex::HeadLength) {
        return false;
    }
    return !upperNeedle.chopped(1).contains(u'\n');
}

QStringView AddressOrder::keyOf(int rank) const
{
    return QStringView(m_keys).sliced(m_keyStart[rank], m_keyLength[rank]);
}

bool AddressOrder::before(int rankA, int rankB) const
{
    const int compared = compareUnits(keyOf(rankA), keyOf(rankB));
    return compared < 0 || (compared == 0 && rankA < rankB);
}

void AddressOrder::rebuild()
{
    const AddressIndex &index = m_addresses;
    const std::vector<AddressIndex::Entry> &entries = index.entries();
    m_generation = index.headsGeneration();

    const int n = int(entries.size());
    m_keyStart.assign(size_t(n), 0);
    m_keyLength.assign(size_t(n), 0);
    m_heads.resize(size_t(n));
    QString heads;
    for (int rank = 0; rank < n; ++rank) {
        m_keyStart[rank] = int(heads.size());
        m_keyLength[rank] = int(entries[rank].head.size());
        m_heads[rank] = entries[rank].head;
        heads += entries[rank].head;
    }
    // Each head begins with the section sign, which pairs with no unit on either side:
    // the upper case of all heads at once is the upper case of each.
    m_keys = TextSearch::UpperCase(heads);

    std::vector<int> order(n);
    for (int rank = 0; rank < n; ++rank)
        order[rank] = rank;
    std::sort(order.begin(), order.end(), [this](int a, int b) { return before(a, b); });
    m_where.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        m_where[order[i]] = i;

    m_lastNeedle.clear();
    m_runs.clear();
    m_runs.push_back(std::move(order));
    for (int run = 1; run < n; run *= 2) {
        const std::vector<int> &below = m_runs.back();
        std::vector<int> merged(n);
        for (int from = 0; from < n; from += 2 * run) {
            const int middle = std::min(n, from + run);
            const int end = std::min(n, from + 2 * run);
            std::merge(below.begin() + from, below.begin() + middle, below.begin() + middle,
                       below.begin() + end, merged.begin() + from);
        }
        m_runs.push_back(std::move(merged));
    }
}

int AddressOrder::firstRankFrom(int a, int b, int rank) const
{
    int best = -1;
    if (b - a <= ShortStretch) {
        for (auto it = m_runs[0].begin() + a; it != m_runs[0].begin() + b; ++it) {
            if (*it >= rank && (best < 0 || *it < best))
                best = *it;
        }
        return best;
    }
    const int top = int(m_runs.size()) - 1;
    while (a < b) {
        // The longest aligned run that starts at a and ends by b.
        const int aligned = a == 0 ? top : std::countr_zero(unsigned(a));
        const int level = std::min({aligned, int(std::bit_width(unsigned(b - a))) - 1, top});
        const auto run = m_runs[level].begin() + a;
        const auto end = run + (1 << level);
        a += 1 << level;
        // A run lies wholly below the rank, or wholly at or above it, more often than not.
        if (*(end - 1) < rank)
            continue;
        const auto it = *run >= rank ? run : std::lower_bound(run, end, rank);
        if (best < 0 || *it < best)
            best = *it;
    }
    return best;
}

bool AddressOrder::repair()
{
    const std::vector<AddressIndex::Entry> &entries = m_addresses.entries();
    const int n = int(entries.size());
    if (n != int(m_heads.size()))
        return false;
    // A head read again is a new string; one left alone is still shared with ours.
    std::vector<int> changed;
    for (int rank = 0; rank < n; ++rank) {
        const QString &head = entries[rank].head;
        if (head.constData() == m_heads[rank].constData() || head == m_heads[rank])
            continue;
        if (int(changed.size()) == FewChanges)
            return false;
        changed.push_back(rank);
    }
    for (const int rank : changed) {
        m_heads[rank] = entries[rank].head;
        m_keyStart[rank] = int(m_keys.size());
        m_keyLength[rank] = int(m_heads[rank].size());
        m_keys += TextSearch::UpperCase(m_heads[rank]);
    }
    // Each changed key must still lie between its neighbours in the order.
    const std::vector<int> &order = m_runs.front();
    for (const int rank : changed) {
        const int at = m_where[rank];
        if ((at > 0 && !before(order[at - 1], rank))
            || (at + 1 < n && !before(rank, order[at + 1]))) {
            return false;
        }
    }
    m_lastNeedle.clear();
    return true;
}

qsizetype AddressOrder::find(QStringView upperNeedle, qsizetype from, bool wrap)
{
    const AddressIndex &index = m_addresses;
    const std::vector<AddressIndex::Entry> &entries = index.entries();
    // The order is built once m_runs holds it (an empty index gives one empty level).
    const bool built = !m_runs.empty();
    if (!built || m_generation != index.headsGeneration()) {
        // Keys appended by repairs count against the order's own size.
        if (!built || m_keys.size() > 2 * qsizetype(m_keyStart.size()) * AddressIndex::HeadLength
            || !repair()) {
            rebuild();
        }
        m_generation = index.headsGeneration();
    }

    // The stretch of the order whose keys begin with the needle.
    if (m_lastNeedle != upperNeedle) {
        const std::vector<int> &order = m_runs.front();
        const qsizetype m = upperNeedle.size();
        const auto first = std::partition_point(order.begin(), order.end(), [&](int rank) {
            return unitsBefore(keyOf(rank), upperNeedle);
        });
        const auto last = std::partition_point(first, order.end(), [&](int rank) {
            const QStringView key = keyOf(rank);
            return !unitsBefore(upperNeedle, key.first(std::min(m, key.size())));
        });
        m_lastNeedle = upperNeedle.toString();
        m_lastFirst = int(first - order.begin());
        m_lastEnd = int(last - order.begin());
    }
    const int a = m_lastFirst;
    const int b = m_lastEnd;
    if (a == b)
        return -1;

    const int n = int(entries.size());
    int fromRank = int(std::lower_bound(entries.begin(), entries.end(), from,
                                        [](const AddressIndex::Entry &entry, qsizetype p) {
                                            return entry.position < p;
                                        })
                       - entries.begin());
    // Where many places match, one of the next few in the text usually does.
    if (b - a > ShortStretch) {
        for (const int nearby = std::min(n, fromRank + NearbyPlaces); fromRank < nearby;
             ++fromRank) {
            if (keyOf(fromRank).startsWith(upperNeedle))
                return entries[fromRank].position;
        }
    }
    int rank = firstRankFrom(a, b, fromRank);
    if (rank < 0 && wrap)
        rank = firstRankFrom(a, b, 0);
    return rank < 0 ? -1 : entries[rank].position;
}
