#include "editing/ui/addressorder.h"

#include "editing/textsearch.h"
#include "storage/ui/addressindex.h"

#include <QTextDocument>

#include <algorithm>
#include <bit>

namespace {

constexpr char16_t SectionSign = u'\u00A7';

// Compares UTF-16 units one by one: every text that begins with a given one then lies
// in one stretch of the order.
bool unitsBefore(QStringView a, QStringView b)
{
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

} // namespace

AddressOrder::AddressOrder(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
}

AddressOrder &AddressOrder::of(QTextDocument *document)
{
    auto *order = document->findChild<AddressOrder *>(QString(), Qt::FindDirectChildrenOnly);
    if (!order)
        order = new AddressOrder(document, document);
    return *order;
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
    return QStringView(m_keys).sliced(m_keyStart[rank], m_keyStart[rank + 1] - m_keyStart[rank]);
}

void AddressOrder::rebuild()
{
    const AddressIndex &index = AddressIndex::of(m_document);
    const std::vector<AddressIndex::Entry> &entries = index.entries();
    m_generation = index.headsGeneration();
    m_built = true;

    const int n = int(entries.size());
    m_keyStart.assign(size_t(n) + 1, 0);
    QString heads;
    for (int rank = 0; rank < n; ++rank) {
        heads += entries[rank].head;
        m_keyStart[rank + 1] = int(heads.size());
    }
    // Each head begins with the section sign, which pairs with no unit on either side:
    // the upper case of all heads at once is the upper case of each.
    m_keys = TextSearch::UpperCase(heads);

    std::vector<int> order(n);
    for (int rank = 0; rank < n; ++rank)
        order[rank] = rank;
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const QStringView keyA = keyOf(a);
        const QStringView keyB = keyOf(b);
        if (unitsBefore(keyA, keyB))
            return true;
        if (unitsBefore(keyB, keyA))
            return false;
        return a < b;
    });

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
    const int top = int(m_runs.size()) - 1;
    while (a < b) {
        // The longest aligned run that starts at a and ends by b.
        const int aligned = a == 0 ? top : std::countr_zero(unsigned(a));
        const int level = std::min({aligned, int(std::bit_width(unsigned(b - a))) - 1, top});
        const auto run = m_runs[level].begin() + a;
        const auto end = run + (1 << level);
        const auto it = std::lower_bound(run, end, rank);
        if (it != end && (best < 0 || *it < best))
            best = *it;
        a += 1 << level;
    }
    return best;
}

int AddressOrder::firstRank(int a, int b) const
{
    return firstRankFrom(a, b, 0);
}

qsizetype AddressOrder::find(QStringView upperNeedle, qsizetype from, bool wrap)
{
    const AddressIndex &index = AddressIndex::of(m_document);
    const std::vector<AddressIndex::Entry> &entries = index.entries();
    if (!m_built || m_generation != index.headsGeneration())
        rebuild();

    // The stretch of the order whose keys begin with the needle.
    const std::vector<int> &order = m_runs.front();
    const qsizetype m = upperNeedle.size();
    const auto first = std::partition_point(order.begin(), order.end(), [&](int rank) {
        return unitsBefore(keyOf(rank), upperNeedle);
    });
    const auto last = std::partition_point(first, order.end(), [&](int rank) {
        const QStringView key = keyOf(rank);
        return !unitsBefore(upperNeedle, key.first(std::min(m, key.size())));
    });
    if (first == last)
        return -1;
    const int a = int(first - order.begin());
    const int b = int(last - order.begin());

    const auto fromRank = std::lower_bound(entries.begin(), entries.end(), from,
                                           [](const AddressIndex::Entry &entry, qsizetype p) {
                                               return entry.position < p;
                                           });
    int rank = firstRankFrom(a, b, int(fromRank - entries.begin()));
    if (rank < 0 && wrap)
        rank = firstRank(a, b);
    return rank < 0 ? -1 : entries[rank].position;
}
