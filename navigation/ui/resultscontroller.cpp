#include "navigation/ui/resultscontroller.h"

#include "text/textsearch.h"
#include "navigation/ui/linkchecker.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/resultspanel.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "text/notebooktext.h"
#include "tree/contentmodel.h"
#include "tree/link.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <utility>

namespace {

// A slice of a scan: long enough to make progress, short enough to keep typing and
// painting smooth.
constexpr int SliceMs = 8;
constexpr qsizetype FindSlice = qsizetype(1) << 20;
constexpr qsizetype LinkSlice = qsizetype(1) << 18;
constexpr int RefreshDelayMs = 300;
// A check of the links runs on workers; the list takes what they found this often.
constexpr int CheckPollMs = 4;
// The links are read ahead once the editor has been left alone this long.
constexpr int ReadAheadDelayMs = 1000;
constexpr int ReadAheadPollMs = 50;

QString caption(const char16_t *text)
{
    return QString::fromUtf16(text);
}

const QString FindCaption = caption(u"Hľadať všade");
const QString LinksHereCaption = caption(u"Odkazy na túto poznámku");
const QString CheckLinksCaption = caption(u"Skontrolovať odkazy");
const QString QuickJumpCaption = caption(u"Prejsť na poznámku");

QString lowered(const QString &text)
{
    QString key = text;
    for (QChar &c : key)
        c = c.toLower();
    return key;
}

// What the tree's name lookup gives for `name`: the node text of the first item of that
// caption, letter case ignored, or the name itself.
QString nodeTextOf(const QHash<QString, QString> &names, const QString &name)
{
    return names.value(lowered(name), name);
}

// "1 výsledok", "2 výsledky", "5 výsledkov".
QString countText(int count)
{
    const char16_t *word = count == 1 ? u"výsledok"
                           : count >= 2 && count <= 4 ? u"výsledky"
                                                      : u"výsledkov";
    return QString::number(count) + u' ' + QString::fromUtf16(word);
}

bool followedInTree(const TLink &link)
{
    return LinkCodec::IsFollowed(link);
}

bool isSectionAddress(const QString &anchor)
{
    return anchor.startsWith(NotebookText::HeaderPrefix)
           && anchor.size() > NotebookText::HeaderPrefix.size();
}

// The state of `target`, looked for once and then taken from `checked`.
LinkScan::TargetState checkTargetOnce(QHash<QString, LinkScan::TargetState> &checked,
                                      const QString &target, const QString &directory)
{
    const auto known = checked.constFind(target);
    if (known != checked.constEnd())
        return *known;
    const LinkScan::TargetState state = LinkScan::CheckTarget(target, directory);
    checked.insert(target, state);
    return state;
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

} // namespace

ResultsController::ResultsController(QPlainTextEdit *memText, NotebookDocument &notebook,
                                     Navigator *navigator, ContentModel *tree,
                                     QAbstractItemView *treeView, ResultsPanel *panel,
                                     QObject *parent)
    : QObject(parent)
    , m_memText(memText)
    , m_notebook(notebook)
    , m_navigator(navigator)
    , m_tree(tree)
    , m_treeView(treeView)
    , m_panel(panel)
    , m_directory(QDir::currentPath())
{
    m_panel->setModel(&m_model);
    m_timer.setSingleShot(true);
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshDelayMs);
    m_aheadTimer.setSingleShot(true);
    m_aheadPoll.setInterval(ReadAheadPollMs);
    connect(&m_aheadTimer, &QTimer::timeout, this, &ResultsController::readAhead);
    connect(&m_aheadPoll, &QTimer::timeout, this, &ResultsController::collectAhead);
    connect(&m_timer, &QTimer::timeout, this, &ResultsController::step);
    connect(&m_refreshTimer, &QTimer::timeout, this, &ResultsController::restart);
    connect(m_panel, &ResultsPanel::rowActivated, this, &ResultsController::follow);
    connect(m_panel, &ResultsPanel::closed, this, &ResultsController::closed);
    connect(m_panel, &ResultsPanel::queryChanged, this, [this](const QString &query) {
        m_query = query;
        if (m_command == Command::QuickJump && !m_text.isNull())
            rank(); // the sections are known: only their order changes
        else
            start(m_command);
    });
    connect(&m_notebook, &NotebookDocument::edited, this, &ResultsController::noteEdit);
    // Any change of the tree: its items are read and judged again.
    const auto treeChanged = [this] { m_itemsKept = false; };
    connect(m_tree, &QAbstractItemModel::modelReset, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::rowsInserted, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::rowsRemoved, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::rowsMoved, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::dataChanged, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::layoutChanged, this, treeChanged);
}

ResultsController::~ResultsController()
{
    m_checker.Stop();
}

void ResultsController::connectCommands(QAction *findEverywhere, QAction *linksHere,
                                        QAction *checkLinks, QAction *quickJump)
{
    connect(findEverywhere, &QAction::triggered, this, &ResultsController::FindEverywhere);
    connect(linksHere, &QAction::triggered, this, &ResultsController::LinksHere);
    connect(checkLinks, &QAction::triggered, this, &ResultsController::CheckLinks);
    connect(quickJump, &QAction::triggered, this, &ResultsController::QuickJump);
}

void ResultsController::FindEverywhere()
{
    // A selection on one line is what to look for, as Find takes it.
    const QString selected = m_memText->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        m_query = selected;
    else if (m_command != Command::Find)
        m_query.clear();
    m_panel->open(FindCaption, true, m_query);
    start(Command::Find);
}

void ResultsController::LinksHere()
{
    m_panel->open(LinksHereCaption, false);
    start(Command::LinksHere);
}

void ResultsController::CheckLinks()
{
    m_panel->open(CheckLinksCaption, false);
    start(Command::CheckLinks);
}

void ResultsController::QuickJump()
{
    m_query.clear();
    m_panel->open(QuickJumpCaption, true);
    start(Command::QuickJump);
}

void ResultsController::start(Command command)
{
    // Links being read ahead from the text as it is go on as this check's: every edit
    // and every change of the tree stops them.
    const bool goOnAhead = m_checker.Running() && m_aheadPoll.isActive() && m_itemsKept
                           && m_hardSpaces == m_navigator->HardSpaceVisible
                           && command == Command::CheckLinks;
    m_aheadPoll.stop();
    m_aheadTimer.stop();
    if (!goOnAhead)
        m_checker.Stop();
    m_timer.stop();
    m_refreshTimer.stop();
    m_command = command;
    if (command == Command::None)
        return;
    m_hardSpaces = m_navigator->HardSpaceVisible;
    m_text = m_notebook.text().text();
    updateSections();
    m_model.reset(m_text, m_sections, [this](int node) {
        return m_tree->caption(m_tree->indexAt(node));
    });
    m_scanPos = 0;
    m_found = 0;
    m_broken = 0;
    m_nameLinks.clear();
    m_nameLinksShown = 0;
    m_nameCaptions.clear();
    m_needles.clear();
    m_notChecked.clear();
    m_folded.clear();
    m_checked.clear();

    switch (command) {
    case Command::Find:
        m_upperQuery = TextSearch::UpperCase(m_query);
        if (m_upperQuery.isEmpty()) {
            finish();
            return;
        }
        break;
    case Command::LinksHere:
    case Command::CheckLinks:
        prepareLinks(sectionSigns());
        if (command == Command::LinksHere && m_target < 0) {
            finish();
            return;
        }
        break;
    case Command::QuickJump:
        if (!m_rankingKept) {
            m_fragments = LinkScan::Fragments(m_text, m_hardSpaces);
            m_ranking = ::QuickJump(m_sections, m_fragments);
            m_rankingKept = true;
        }
        rank();
        return;
    case Command::None:
        return;
    }
    step();
}

void ResultsController::rank()
{
    QList<ResultRow> rows;
    const QList<qsizetype> ranked = m_ranking.Rank(m_query);
    rows.reserve(ranked.size());
    for (const qsizetype i : ranked) {
        if (i < m_sections.size()) {
            rows.append({ResultRow::Kind::Section, m_sections[i].position, 0, -1, {}});
            continue;
        }
        // A fragment address: its section is followed, then the address marked.
        const LinkScan::Section &fragment = m_fragments[i - m_sections.size()];
        rows.append({ResultRow::Kind::Text, fragment.position, fragment.address.size(), -1, {}});
    }
    m_found = int(rows.size());
    m_model.reset(m_text, m_sections, {});
    m_model.append(rows);
    finish();
}

void ResultsController::restart()
{
    if (m_panel->isVisible())
        start(m_command);
}

void ResultsController::step()
{
    QElapsedTimer clock;
    clock.start();
    const bool done = m_command == Command::Find         ? stepFind(clock)
                      : m_command == Command::CheckLinks ? stepCheck()
                                                         : stepLinks(clock);
    if (done) {
        finish();
    } else {
        showStatus();
        m_timer.start(m_command == Command::CheckLinks ? CheckPollMs : 0);
    }
}

bool ResultsController::stepFind(const QElapsedTimer &clock)
{
    QList<ResultRow> rows;
    const qsizetype length = m_upperQuery.size();
    do {
        const qsizetype end = std::min(m_text.size(), m_scanPos + FindSlice);
        // Matches that start in this slice, whole.
        const QStringView window =
            QStringView(m_text).first(std::min(m_text.size(), end + length - 1));
        for (qsizetype at = TextSearch::IndexOfUpper(window, m_upperQuery, m_scanPos); at >= 0;
             at = TextSearch::IndexOfUpper(window, m_upperQuery, at + 1)) {
            rows.append({ResultRow::Kind::Text, at, length, -1, {}});
        }
        m_scanPos = end;
    } while (m_scanPos < m_text.size() && clock.elapsed() < SliceMs);
    m_found += int(rows.size());
    m_model.append(rows);
    return m_scanPos >= m_text.size();
}

bool ResultsController::stepLinks(const QElapsedTimer &clock)
{
    QList<ResultRow> rows;
    const auto lookup = [this](const QString &name) { return nameLookup(name); };
    const auto judge = [&](LinkScan::FoundLink &&link) {
        if (LinkScan::SectionOf(link, m_addresses, lookup) != m_target)
            return;
        appendNameLinksBefore(link.position + 1, rows);
        if (!rows.isEmpty() && rows.back().position == link.position)
            return; // already listed as a name link
        if (inTargetHeader(link.position))
            return;
        rows.append({ResultRow::Kind::Text, link.position, link.length, -1, {}});
    };
    do {
        // The slice ends at a line start.
        const qsizetype newline =
            m_text.indexOf(u'\n', std::min(m_scanPos + FindSlice, m_text.size()) - 1);
        const qsizetype sliceEnd = newline < 0 ? m_text.size() : newline + 1;
        scanLinksHere(m_scanPos, sliceEnd, judge);
        m_scanPos = sliceEnd;
    } while (m_scanPos < m_text.size() && clock.elapsed() < SliceMs);
    const bool done = m_scanPos >= m_text.size();
    appendNameLinksBefore(done ? m_text.size() + 1 : m_scanPos, rows);
    m_found += int(rows.size());
    m_model.append(rows);
    return done;
}

void ResultsController::startCheck()
{
    m_checker.Start(m_text, m_hardSpaces, m_addresses,
                    [names = m_names](const QString &name) { return nodeTextOf(names, name); },
                    m_directory);
}

bool ResultsController::stepCheck()
{
    if (!m_checker.Running())
        return true; // the kept index was judged whole
    QList<ResultRow> rows;
    const bool done = m_checker.Take(rows, m_notChecked);
    m_broken += int(rows.size());
    m_found += int(rows.size());
    m_model.append(rows);
    if (done)
        keepCheckedLinks();
    return done;
}

void ResultsController::keepCheckedLinks()
{
    m_checker.Keep();
    m_readingAhead = false;
}

bool ResultsController::linksKept() const
{
    return m_checker.LinksKept();
}

void ResultsController::ReadLinksAhead()
{
    m_readingAhead = true;
    m_aheadTimer.start(ReadAheadDelayMs);
}

void ResultsController::readAhead()
{
    // A command shown reads what it needs itself; once it is closed, reading ahead
    // goes on if the links are still to be read.
    if (m_command != Command::None)
        return;
    // One piece a turn, so the window never waits long: the sections, the resolver,
    // the tree's names, then the workers. The text is let go between the turns, so an
    // edit does not copy it.
    m_hardSpaces = m_navigator->HardSpaceVisible;
    m_text = m_notebook.text().text();
    if (m_checker.Usable(m_hardSpaces, m_text.size())) {
        m_readingAhead = false;
        m_text.clear();
        return;
    }
    const auto nextTurn = [this] {
        m_text.clear();
        m_aheadTimer.start(0);
    };
    const bool sectionsRead = m_sectionsKept && m_sectionsHardSpaces == m_hardSpaces;
    updateSections();
    if (!sectionsRead) {
        nextTurn();
        return;
    }
    if (keepAddresses(sectionSigns())) {
        nextTurn();
        return;
    }
    if (!m_itemsKept) {
        readTree();
        nextTurn();
        return;
    }
    startCheck();
    m_text.clear();
    m_aheadPoll.start();
}

void ResultsController::collectAhead()
{
    if (!m_checker.Running()) {
        m_aheadPoll.stop();
        return;
    }
    if (!m_checker.Done())
        return;
    m_aheadPoll.stop();
    keepCheckedLinks();
}

void ResultsController::scanLinksHere(qsizetype from, qsizetype until,
                                      const std::function<void(LinkScan::FoundLink &&)> &judge)
{
    // Only the lines that hold what a link to the section holds are read by the rules.
    const QList<LinkScan::LineSpan> lines = LinkScan::LinesHolding(m_text, m_needles, from, until);
    const auto lookup = [this](const QString &name) { return nameLookup(name); };
    // Name links to the section in these lines go ahead of their other links.
    for (const NameLink &name : std::as_const(m_nameCaptions)) {
        for (const LinkScan::LineSpan &line : lines) {
            const QList<LinkScan::FoundLink> found =
                LinkScan::NameLinksOf(m_text, name.caption, name.nodeText, m_hardSpaces, lookup,
                                      line.start, line.start + line.length + 1);
            for (const LinkScan::FoundLink &place : found)
                m_nameLinks.append({ResultRow::Kind::Text, place.position, place.length, -1, {}});
        }
    }
    if (m_nameCaptions.size() > 1) {
        std::sort(m_nameLinks.begin() + m_nameLinksShown, m_nameLinks.end(),
                  [](const ResultRow &a, const ResultRow &b) { return a.position < b.position; });
    }
    for (const LinkScan::LineSpan &line : lines)
        LinkScan::ScanLinks(m_text, line.start, line.start + 1, m_hardSpaces, lookup, judge);
}

void ResultsController::appendNameLinksBefore(qsizetype position, QList<ResultRow> &rows)
{
    while (m_nameLinksShown < m_nameLinks.size()
           && m_nameLinks[m_nameLinksShown].position < position) {
        const ResultRow &row = m_nameLinks[m_nameLinksShown++];
        if (!inTargetHeader(row.position))
            rows.append(row);
    }
}

bool ResultsController::inTargetHeader(qsizetype position) const
{
    // The section's own header names it, but does not lead to it from elsewhere.
    if (m_target < 0)
        return false;
    const qsizetype header = m_sections[m_target].position;
    const LinkScan::LineSpan line = LinkScan::LineAt(m_text, header);
    return position >= header && position < line.start + line.length;
}

void ResultsController::finish()
{
    if (m_command == Command::CheckLinks && !m_notChecked.isEmpty()) {
        // Web and mail addresses are never fetched; they follow the broken links,
        // folded into one row the user opens when they are wanted.
        m_found += int(m_notChecked.size());
        m_folded = std::exchange(m_notChecked, {});
        m_model.append({{ResultRow::Kind::Folded, 0, m_folded.size(), -1, {}}});
    }
    showStatus();
}

void ResultsController::showStatus()
{
    QString status;
    switch (m_command) {
    case Command::CheckLinks:
        status = caption(u"chybné: ") + QString::number(m_broken) + caption(u", neoverené: ")
                 + QString::number(m_found - m_broken);
        break;
    case Command::LinksHere:
        if (m_target < 0) {
            status = caption(u"kurzor nie je v poznámke");
            break;
        }
        status = m_sections[m_target].identifier + caption(u": ") + countText(m_found);
        break;
    default:
        status = countText(m_found);
        break;
    }
    if (scanning())
        status += caption(u" …");
    m_panel->setStatus(status);
}

bool ResultsController::keepAddresses(const QList<qsizetype> &signs)
{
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

void ResultsController::prepareLinks(const QList<qsizetype> &signs)
{
    // Workers still reading judge by the resolver they were given.
    if (keepAddresses(signs))
        m_checker.Stop();
    if (!m_itemsKept)
        readTree();

    // The kept links are read again where the text was edited; without them the
    // workers read the whole text while the tree's items are judged here.
    const bool indexed =
        m_command == Command::CheckLinks && m_checker.Usable(m_hardSpaces, m_text.size());
    if (indexed) {
        const auto lookup = [this](const QString &name) { return nameLookup(name); };
        m_checker.Refresh(m_text, m_hardSpaces, lookup);
    } else if (m_command == Command::CheckLinks && !m_checker.Running()) {
        startCheck();
    }

    QList<ResultRow> rows;
    m_target = -1;
    if (m_command == Command::LinksHere) {
        m_target = LinkScan::SectionAt(m_sections, m_memText->textCursor().position());
        if (m_target < 0)
            return;
        m_needles = m_addresses.AddressesLeadingTo(m_target);
        for (int i = 0; i < m_items.size(); ++i) {
            const TreeItem &item = m_items[i];
            if (!item.caption.isEmpty()
                && LinkScan::SectionOf({0, 0, item.text, item.link.Target, item.link.Anchor},
                                       m_addresses, {})
                       == m_target) {
                // Its name, written in the text, may lead here (a name link, "#" + name).
                m_needles.append(item.caption);
            }
            if (!followedInTree(item.link) || !item.link.Target.isEmpty()
                || !isSectionAddress(item.link.Anchor)
                || m_addresses.Resolve(item.link.Anchor) != m_target) {
                continue;
            }
            rows.append({ResultRow::Kind::TreeItem, 0, 0, i, {}});
            // Its caption written in the text is a name link to the section too; the
            // scan looks for it slice by slice.
            if (m_names.value(lowered(item.caption)) == item.text)
                m_nameCaptions.append({item.caption, item.text});
        }
    } else {
        if (!m_itemsJudged) {
            m_judgedItems.clear();
            for (int i = 0; i < m_items.size(); ++i) {
                const TLink &link = m_items[i].link;
                if (!followedInTree(link))
                    continue;
                if (!link.Target.isEmpty())
                    m_judgedItems.append({i, true});
                else if (isSectionAddress(link.Anchor) && m_addresses.Resolve(link.Anchor) < 0)
                    m_judgedItems.append({i, false});
            }
            m_itemsJudged = true;
        }
        // Files are looked for anew: they may have come or gone since.
        for (const JudgedItem &judged : std::as_const(m_judgedItems)) {
            if (!judged.file) {
                rows.append({ResultRow::Kind::TreeItem, 0, 0, judged.node,
                             LinkChecker::NoteMissingSection});
                continue;
            }
            const auto state = checkTarget(m_items[judged.node].link.Target);
            if (state == LinkScan::TargetState::Missing)
                rows.append({ResultRow::Kind::TreeItem, 0, 0, judged.node,
                             LinkChecker::NoteMissingFile});
            else if (state == LinkScan::TargetState::NotChecked)
                m_notChecked.append({ResultRow::Kind::TreeItem, 0, 0, judged.node,
                                     LinkChecker::NoteNotChecked});
        }
        m_broken += int(rows.size());
    }
    m_found += int(rows.size());
    m_model.append(rows);
    if (indexed)
        judgeIndex();
}

void ResultsController::judgeIndex()
{
    QList<ResultRow> rows;
    m_checker.Judge(m_addresses, m_directory, rows, m_notChecked);
    m_broken += int(rows.size());
    m_found += int(rows.size());
    m_model.append(rows);
}

void ResultsController::readTree()
{
    const QHash<QString, QString> oldNames = std::exchange(m_names, {});
    m_items.clear();
    forEachNode(*m_tree, [&](int, const QString &caption, const QString &text) {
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

void ResultsController::noteEdit(const NotebookEdit &edit)
{
    // A document without a layout announces no stretches: its links are read anew.
    if (!edit.known) {
        m_checker.Forget();
        return;
    }
    const int position = edit.position;
    const int removed = edit.removed;
    const int added = edit.added;
    m_rankingKept = false;
    // A check still reading the text read it as it was: its links are not kept.
    m_checker.Stop();
    // Reading the links ahead waits until the editor is left alone again.
    if (m_readingAhead && m_command == Command::None) {
        m_aheadPoll.stop();
        m_aheadTimer.start(ReadAheadDelayMs);
    }
    m_checker.Edit(position, removed, added);
    textChanged();
    if (!m_sectionsKept)
        return;
    // Sections whose sign was in the removed stretch go; those after it move.
    edit.follow(m_sections, [](LinkScan::Section &section) -> qsizetype & {
        return section.position;
    });
    // The stretch to read again, in the text after the edit.
    const qsizetype from = qsizetype(position);
    const qsizetype to = from + added;
    m_staleFrom = m_staleFrom < 0 ? from : std::min(edit.moved(m_staleFrom), from);
    m_staleTo = m_staleTo < 0 ? to : std::max(edit.moved(m_staleTo), to);
}

void ResultsController::updateSections()
{
    if (!m_sectionsKept || m_sectionsHardSpaces != m_hardSpaces) {
        m_sections = LinkScan::SectionsAt(m_text, sectionSigns(), m_hardSpaces);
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
    const auto byPosition = [](const LinkScan::Section &section, qsizetype at) {
        return section.position < at;
    };
    const auto first = std::lower_bound(m_sections.begin(), m_sections.end(), from, byPosition);
    const auto after = std::lower_bound(first, m_sections.end(), to + 1, byPosition);
    const qsizetype at = first - m_sections.begin();
    m_sections.erase(first, after);
    QList<qsizetype> signs;
    const std::vector<AddressIndex::Entry> &entries =
        m_notebook.addresses().entries();
    auto sign = std::lower_bound(entries.begin(), entries.end(), from,
                                 [](const AddressIndex::Entry &entry, qsizetype at) {
                                     return entry.position < at;
                                 });
    for (; sign != entries.end() && sign->position <= to; ++sign)
        signs.append(sign->position);
    // A header or fragment address may have changed in these lines. One that went
    // elsewhere changed the number of signs, which the resolver also checks; edits that
    // hold no sign keep the order of the places it knows and the sections they lie in.
    if (!signs.isEmpty())
        m_addressesKept = false;
    const QList<LinkScan::Section> read = LinkScan::SectionsAt(m_text, signs, m_hardSpaces);
    m_sections.insert(at, read.size(), {});
    std::copy(read.begin(), read.end(), m_sections.begin() + at);
}

QList<qsizetype> ResultsController::sectionSigns() const
{
    // The kept places of the section sign: every header line and fragment address
    // begins at one, so the text need not be searched for them.
    QList<qsizetype> signs;
    const std::vector<AddressIndex::Entry> &entries =
        m_notebook.addresses().entries();
    signs.reserve(qsizetype(entries.size()));
    for (const AddressIndex::Entry &entry : entries)
        signs.append(entry.position);
    return signs;
}

LinkScan::TargetState ResultsController::checkTarget(const QString &target)
{
    return checkTargetOnce(m_checked, target, m_directory);
}

QString ResultsController::nameLookup(const QString &name) const
{
    return nodeTextOf(m_names, name);
}

void ResultsController::follow(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    const ResultRow result = m_model.row(row);
    if (result.kind == ResultRow::Kind::Folded) {
        m_model.unfold(row, std::exchange(m_folded, {}));
        QListView *list = m_panel->lstResults();
        list->setCurrentIndex(m_model.index(row));
        list->setFocus();
        return;
    }
    if (result.kind == ResultRow::Kind::TreeItem) {
        const QModelIndex index = m_tree->indexAt(result.node);
        m_treeView->setCurrentIndex(index);
        m_treeView->scrollTo(index);
        return;
    }
    followPosition(result.position, result.length);
    if (m_command == Command::QuickJump) {
        m_panel->close();
        return;
    }
    // The list keeps the focus, so the next row is one key away.
    m_panel->lstResults()->setFocus();
}

void ResultsController::followPosition(qsizetype position, qsizetype length)
{
    const qsizetype section = LinkScan::SectionAt(m_sections, position);
    if (section >= 0) {
        // The link is searched from just after the caret: from the line before the
        // header, the header itself is the first place found.
        QTextCursor cursor = m_memText->textCursor();
        cursor.setPosition(int(std::max<qsizetype>(0, m_sections[section].position - 1)));
        m_memText->setTextCursor(cursor);
        m_navigator->LinkRun(QStringLiteral(":#") + m_sections[section].address, true);
    }
    if (length > 0) {
        // Then the hit itself, brought into view.
        QTextCursor cursor = m_memText->textCursor();
        cursor.setPosition(int(position));
        cursor.setPosition(int(position + length), QTextCursor::KeepAnchor);
        m_memText->setTextCursor(cursor);
        m_memText->ensureCursorVisible();
        m_navigator->SetTitle(Navigator::Move::ByCommand);
    }
}

void ResultsController::closed()
{
    m_checker.Stop();
    m_timer.stop();
    m_refreshTimer.stop();
    m_command = Command::None;
    m_text.clear();
    m_model.clear();
    m_memText->setFocus();
    if (m_readingAhead)
        m_aheadTimer.start(ReadAheadDelayMs);
}

void ResultsController::textChanged()
{
    if (m_command == Command::None || !m_panel->isVisible())
        return;
    // The rows point into the old text: let it go before the editor's copy is brought
    // up to date (holding it would make that a copy of the whole notebook), and scan
    // again once typing pauses.
    m_checker.Stop();
    m_timer.stop();
    m_text.clear();
    m_model.clear();
    m_panel->setStatus(caption(u"…"));
    m_refreshTimer.start();
}
