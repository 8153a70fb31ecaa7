#include "navigation/ui/resultscontroller.h"

#include "navigation/ui/navigator.h"
#include "navigation/ui/resultspanel.h"
#include "storage/ui/addressindex.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "tree/contentmodel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QListView>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>

namespace {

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

// "1 výsledok", "2 výsledky", "5 výsledkov".
QString countText(int count)
{
    const char16_t *word = count == 1 ? u"výsledok"
                           : count >= 2 && count <= 4 ? u"výsledky"
                                                      : u"výsledkov";
    return QString::number(count) + u' ' + QString::fromUtf16(word);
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
    , m_index(*tree, [this](qsizetype from, qsizetype to) { return signsIn(from, to); })
    , m_linksHere(m_index)
    , m_check(m_index)
    , m_quickJump(m_index)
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
        if (m_command == Command::QuickJump && m_index.hasText()) {
            // The sections are known: only their order changes.
            m_quickJump.rank(m_query, m_model);
            finish();
        } else {
            start(m_command);
        }
    });
    // Any change of the tree: its items are read and judged again.
    const auto treeChanged = [this] { m_index.noteTreeChange(); };
    connect(m_tree, &QAbstractItemModel::modelReset, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::rowsInserted, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::rowsRemoved, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::rowsMoved, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::dataChanged, this, treeChanged);
    connect(m_tree, &QAbstractItemModel::layoutChanged, this, treeChanged);
    connect(&m_notebook, &NotebookDocument::edited, this, &ResultsController::noteEdit);
}

ResultsController::~ResultsController() = default;

// Where the controller reads the notebook's document: its text and its kept places of the
// section sign.

const QString &ResultsController::documentText() const
{
    return m_notebook.text().text();
}

QList<qsizetype> ResultsController::signsIn(qsizetype from, qsizetype to) const
{
    const std::vector<AddressIndex::Entry> &entries = m_notebook.addresses().entries();
    const auto first = std::lower_bound(entries.begin(), entries.end(), from,
                                        [](const AddressIndex::Entry &entry, qsizetype at) {
                                            return entry.position < at;
                                        });
    const auto last = std::upper_bound(first, entries.end(), to,
                                       [](qsizetype at, const AddressIndex::Entry &entry) {
                                           return at < entry.position;
                                       });
    QList<qsizetype> signs;
    signs.reserve(qsizetype(last - first));
    for (auto sign = first; sign != last; ++sign)
        signs.append(sign->position);
    return signs;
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
    LinkChecker &checker = m_index.checker();
    const bool goOnAhead = checker.Running() && m_aheadPoll.isActive() && m_index.itemsKept()
                           && m_index.hardSpaces() == m_navigator->HardSpaceVisible
                           && command == Command::CheckLinks;
    m_aheadPoll.stop();
    m_aheadTimer.stop();
    if (!goOnAhead)
        checker.Stop();
    m_timer.stop();
    m_refreshTimer.stop();
    m_command = command;
    if (command == Command::None)
        return;
    m_index.setText(documentText(), m_navigator->HardSpaceVisible);
    m_index.updateSections();
    m_model.reset(m_index.text(), m_index.sections(), [this](int node) {
        return m_tree->caption(m_tree->indexAt(node));
    });

    switch (command) {
    case Command::Find:
        if (!m_find.start(m_index.text(), m_query)) {
            finish();
            return;
        }
        break;
    case Command::LinksHere:
        if (!m_linksHere.start(m_memText->textCursor().position(), m_model)) {
            finish();
            return;
        }
        break;
    case Command::CheckLinks:
        m_check.start(m_directory, m_model);
        break;
    case Command::QuickJump:
        m_index.updateRanking();
        m_quickJump.rank(m_query, m_model);
        finish();
        return;
    case Command::None:
        return;
    }
    step();
}

void ResultsController::restart()
{
    if (m_panel->isVisible())
        start(m_command);
}

void ResultsController::step()
{
    bool done = true;
    switch (m_command) {
    case Command::Find:
        done = m_find.step(m_model);
        break;
    case Command::CheckLinks:
        done = m_check.step(m_model);
        if (m_check.linksKept())
            m_readingAhead = false;
        break;
    default:
        done = m_linksHere.step(m_model);
        break;
    }
    if (done) {
        finish();
    } else {
        showStatus();
        m_timer.start(m_command == Command::CheckLinks ? CheckPollMs : 0);
    }
}

void ResultsController::finish()
{
    if (m_command == Command::CheckLinks)
        m_check.finish(m_model);
    showStatus();
}

void ResultsController::showStatus()
{
    QString status;
    switch (m_command) {
    case Command::CheckLinks:
        status = caption(u"chybné: ") + QString::number(m_check.broken())
                 + caption(u", neoverené: ")
                 + QString::number(m_check.found() - m_check.broken());
        break;
    case Command::LinksHere: {
        const qsizetype target = m_linksHere.target();
        if (target < 0) {
            status = caption(u"kurzor nie je v poznámke");
            break;
        }
        status = m_index.sections()[target].identifier + caption(u": ")
                 + countText(m_linksHere.found());
        break;
    }
    case Command::Find:
        status = countText(m_find.found());
        break;
    case Command::QuickJump:
        status = countText(m_quickJump.found());
        break;
    case Command::None:
        status = countText(0);
        break;
    }
    if (scanning())
        status += caption(u" …");
    m_panel->setStatus(status);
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
    m_index.setText(documentText(), m_navigator->HardSpaceVisible);
    if (m_index.checker().Usable(m_index.hardSpaces(), m_index.text().size())) {
        m_readingAhead = false;
        m_index.releaseText();
        return;
    }
    const auto nextTurn = [this] {
        m_index.releaseText();
        m_aheadTimer.start(0);
    };
    const bool sectionsRead = m_index.sectionsRead();
    m_index.updateSections();
    if (!sectionsRead) {
        nextTurn();
        return;
    }
    if (m_index.keepAddresses()) {
        nextTurn();
        return;
    }
    if (!m_index.itemsKept()) {
        m_index.readTree();
        nextTurn();
        return;
    }
    m_index.startChecker(m_directory);
    m_index.releaseText();
    m_aheadPoll.start();
}

void ResultsController::collectAhead()
{
    LinkChecker &checker = m_index.checker();
    if (!checker.Running()) {
        m_aheadPoll.stop();
        return;
    }
    if (!checker.Done())
        return;
    m_aheadPoll.stop();
    checker.Keep();
    m_readingAhead = false;
}

void ResultsController::follow(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    const ResultRow result = m_model.row(row);
    if (result.kind == ResultRow::Kind::Folded) {
        m_model.unfold(row, m_check.takeFolded());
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
    const QList<LinkScan::Section> &sections = m_index.sections();
    const qsizetype section = LinkScan::SectionAt(sections, position);
    if (section >= 0) {
        // The link is searched from just after the caret: from the line before the
        // header, the header itself is the first place found.
        QTextCursor cursor = m_memText->textCursor();
        cursor.setPosition(int(std::max<qsizetype>(0, sections[section].position - 1)));
        m_memText->setTextCursor(cursor);
        m_navigator->LinkRun(QStringLiteral(":#") + sections[section].address, true);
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
    m_index.checker().Stop();
    m_timer.stop();
    m_refreshTimer.stop();
    m_command = Command::None;
    m_index.releaseText();
    m_model.clear();
    m_memText->setFocus();
    if (m_readingAhead)
        m_aheadTimer.start(ReadAheadDelayMs);
}

void ResultsController::noteEdit(const NotebookEdit &edit)
{
    m_index.noteEdit(edit);
    textChanged();
    // Reading the links ahead waits until the editor is left alone again.
    if (m_readingAhead && m_command == Command::None) {
        m_aheadPoll.stop();
        m_aheadTimer.start(ReadAheadDelayMs);
    }
}

void ResultsController::textChanged()
{
    if (m_command == Command::None || !m_panel->isVisible())
        return;
    // The rows point into the old text: let it go before the editor's copy is brought
    // up to date (holding it would make that a copy of the whole notebook), and scan
    // again once typing pauses.
    m_index.checker().Stop();
    m_timer.stop();
    m_index.releaseText();
    m_model.clear();
    m_panel->setStatus(caption(u"…"));
    m_refreshTimer.start();
}
