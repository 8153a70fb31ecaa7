#include "navigation/resultsindex.h"

#include "text/notebooktext.h"
#include "tree/contentmodel.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

QString lowered(const QString &text)
{
    QString key = text;
    for (QChar &c : key)
        c = c.toLower();
    return key;
}

QString nodeTextOf(const QHash<QString, QString> &names, const QString &name)
{
    return names.value(lowered(name), name);
}

// Visits the tree's nodes in absolute-index order with their caption and node text.
template<typename Fn>
void forEachNode(const ContentModel &tree, Fn &&fn)
{
    int absolute = 0;
    const auto walk = [&](const auto &self, const QModelIndex &parent) -> void {
        const int rows = tree.rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = tree.index(row, 0, parent);
            fn(absolute++, tree.caption(index), tree.nodeText(index));
            self(self, index);
        }
    };
    walk(walk, QModelIndex());
}

const auto byPosition = [](const LinkScan::Section &section, qsizetype at) {
    return section.position < at;
};

} // namespace

ResultsIndex::ResultsIndex(const ContentModel &tree, SignReader signs)
    : m_tree(tree)
    , m_signs(std::move(signs))
{
}

ResultsIndex::~ResultsIndex()
{
    m_checker.Stop();
}

void ResultsIndex::noteEdit(const NotebookEdit &edit)
{
    m_rankingKept = false;
    // A check still reading the text read it as it was: its links are not kept.
    m_checker.Stop();
    if (!edit.known) {
        // Everything is read anew.
        m_checker.Forget();
        m_sectionsKept = false;
        m_addressesKept = false;
        m_staleFrom = m_staleTo = -1;
        return;
    }
    m_checker.Edit(edit.position, edit.removed, edit.added);
    if (!m_sectionsKept)
        return;
    // Sections whose sign was in the removed stretch go; those after it move.
    edit.follow(m_sections, [](LinkScan::Section &section) -> qsizetype & {
        return section.position;
    });
    // The stretch to read again, in the text after the edit.
    const qsizetype from = edit.position;
    const qsizetype to = from + edit.added;
    m_staleFrom = m_staleFrom < 0 ? from : std::min(edit.moved(m_staleFrom), from);
    m_staleTo = m_staleTo < 0 ? to : std::max(edit.moved(m_staleTo), to);
}

void ResultsIndex::setText(const QString &text, bool hardSpaces)
{
    m_text = text;
    m_hardSpaces = hardSpaces;
}

void ResultsIndex::updateSections()
{
    if (!sectionsRead()) {
        m_sections = LinkScan::SectionsAt(m_text, allSigns(), m_hardSpaces);
        m_sectionsKept = true;
        m_sectionsHardSpaces = m_hardSpaces;
        m_rankingKept = false;
        m_addressesKept = false;
        m_staleFrom = m_staleTo = -1;
        return;
    }
    if (m_staleFrom < 0)
        return;
    // The whole lines around the edited stretches: a header there may have changed,
    // begun or ended.
    const qsizetype from = LinkScan::LineAt(m_text, m_staleFrom).start;
    const LinkScan::LineSpan last = LinkScan::LineAt(m_text, m_staleTo);
    const qsizetype to = last.start + last.length;
    m_staleFrom = m_staleTo = -1;
    const auto first = std::lower_bound(m_sections.begin(), m_sections.end(), from, byPosition);
    const auto after = std::lower_bound(first, m_sections.end(), to + 1, byPosition);
    const qsizetype at = first - m_sections.begin();
    m_sections.erase(first, after);
    const QList<qsizetype> signs = m_signs(from, to);
    // A header or fragment address may have changed in these lines. One that went
    // elsewhere changed the number of signs, which the resolver also checks; edits that
    // hold no sign keep the order of the places it knows and the sections they lie in.
    if (!signs.isEmpty())
        m_addressesKept = false;
    const QList<LinkScan::Section> read = LinkScan::SectionsAt(m_text, signs, m_hardSpaces);
    m_sections.insert(at, read.size(), {});
    std::copy(read.begin(), read.end(), m_sections.begin() + at);
}

QList<qsizetype> ResultsIndex::allSigns() const
{
    return m_signs(0, std::numeric_limits<qsizetype>::max());
}

bool ResultsIndex::keepAddresses()
{
    const QList<qsizetype> signs = allSigns();
    if (m_addressesKept && m_addressesHardSpaces == m_hardSpaces
        && m_addressesSigns == signs.size()) {
        return false;
    }
    m_addresses = LinkScan::AddressResolver(m_text, m_sections, m_hardSpaces, &signs);
    m_addressesKept = true;
    m_addressesHardSpaces = m_hardSpaces;
    m_addressesSigns = signs.size();
    m_itemsJudged = false;
    m_checker.ForgetVerdicts();
    return true;
}

void ResultsIndex::readTree()
{
    const QHash<QString, QString> oldNames = std::exchange(m_names, {});
    m_items.clear();
    forEachNode(m_tree, [&](int, const QString &caption, const QString &text) {
        m_items.append({caption, text, LinkCodec::ParseLink(text)});
        // The tree's name lookup takes the first item of a caption.
        const QString key = lowered(caption);
        if (!m_names.contains(key))
            m_names.insert(key, text);
    });
    m_itemsKept = true;
    m_itemsJudged = false;
    // A link the rules read through a tree name changes with what that name leads to.
    m_checker.FollowNames([&](const QString &name) {
        return nodeTextOf(oldNames, name) == nodeTextOf(m_names, name);
    });
}

bool ResultsIndex::LeadsToSection(const TLink &link)
{
    return LinkCodec::IsFollowed(link) && link.Target.isEmpty()
           && link.Anchor.startsWith(NotebookText::HeaderPrefix)
           && link.Anchor.size() > NotebookText::HeaderPrefix.size();
}

QString ResultsIndex::nameLookup(const QString &name) const
{
    return nodeTextOf(m_names, name);
}

LinkAtCaret::NameLookup ResultsIndex::namesByValue() const
{
    return [names = m_names](const QString &name) { return nodeTextOf(names, name); };
}

const QList<ResultsIndex::JudgedItem> &ResultsIndex::judgedItems()
{
    if (m_itemsJudged)
        return m_judgedItems;
    m_judgedItems.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        const TLink &link = m_items[i].link;
        if (!LinkCodec::IsFollowed(link))
            continue;
        if (!link.Target.isEmpty())
            m_judgedItems.append({i, true});
        else if (LeadsToSection(link) && m_addresses.Resolve(link.Anchor) < 0)
            m_judgedItems.append({i, false});
    }
    m_itemsJudged = true;
    return m_judgedItems;
}

void ResultsIndex::prepareLinks()
{
    // Workers still reading judge by the resolver they were given.
    if (keepAddresses())
        m_checker.Stop();
    if (!m_itemsKept)
        readTree();
}

void ResultsIndex::updateRanking()
{
    if (m_rankingKept)
        return;
    m_fragments = LinkScan::Fragments(m_text, m_hardSpaces);
    m_ranking = ::QuickJump(m_sections, m_fragments);
    m_rankingKept = true;
}

void ResultsIndex::startChecker(const QString &directory)
{
    m_checker.Start(m_text, m_hardSpaces, m_addresses, namesByValue(), directory);
}
