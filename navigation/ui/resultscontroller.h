#pragma once

#include "navigation/linkscan.h"
#include "navigation/quickjump.h"
#include "navigation/ui/linkchecker.h"
#include "navigation/ui/resultsmodel.h"
#include "tree/link.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class ContentModel;
class Navigator;
class NotebookDocument;
struct NotebookEdit;
class QAbstractItemView;
class QAction;
class QPlainTextEdit;
class ResultsPanel;

// The commands that list places of the notebook in the results panel: find
// everywhere, what links here, broken links and quick jump. Long scans run in slices
// between events, so rows show while the scan goes on and typing is never held up;
// an edit of the notebook scans again. A followed row goes through the navigator's
// LinkRun, so the history records it like any followed link.
class ResultsController : public QObject
{
    Q_OBJECT

public:
    // `notebook` is the document of `memText`.
    ResultsController(QPlainTextEdit *memText, NotebookDocument &notebook,
                      Navigator *navigator, ContentModel *tree,
                      QAbstractItemView *treeView, ResultsPanel *panel,
                      QObject *parent = nullptr);
    ~ResultsController() override;

    // Runs the four commands from these actions.
    void connectCommands(QAction *findEverywhere, QAction *linksHere, QAction *checkLinks,
                         QAction *quickJump);

    void FindEverywhere();
    void LinksHere();
    void CheckLinks();
    void QuickJump();

    // Reads the notebook's links on the workers once the editor has been left alone for
    // a moment (an edit puts it off), so the first check of the links reads only what is
    // edited after. For a notebook just loaded.
    void ReadLinksAhead();
    // True once the notebook's links are read and kept, following the edits, with
    // little to read again.
    bool linksKept() const;
    // True while workers read the links ahead.
    bool readingLinksAhead() const { return m_aheadPoll.isActive(); }

    // The folder file and program targets are looked for in (the notebook's folder).
    void setTargetDirectory(const QString &directory) { m_directory = directory; }

    // True while a scan has more slices to go.
    bool scanning() const { return m_timer.isActive(); }
    ResultsModel *model() { return &m_model; }

private:
    enum class Command { None, Find, LinksHere, CheckLinks, QuickJump };

    void start(Command command);
    void restart();
    void rank();
    void step();
    bool stepFind(const QElapsedTimer &clock);
    bool stepLinks(const QElapsedTimer &clock);
    void startCheck();
    bool stepCheck();
    void scanLinksHere(qsizetype from, qsizetype until,
                       const std::function<void(LinkScan::FoundLink &&)> &judge);
    void finish();
    void prepareLinks(const QList<qsizetype> &signs);
    bool keepAddresses(const QList<qsizetype> &signs);
    void keepCheckedLinks();
    void readAhead();
    void collectAhead();
    void readTree();
    void judgeIndex();
    QList<qsizetype> sectionSigns() const;
    void showStatus();
    void follow(int row);
    void followPosition(qsizetype position, qsizetype length);
    void closed();
    void textChanged();
    void noteEdit(const NotebookEdit &edit);
    void updateSections();
    QString nameLookup(const QString &name) const;
    LinkScan::TargetState checkTarget(const QString &target);
    QList<ResultRow> treeRows();
    void appendNameLinksBefore(qsizetype position, QList<ResultRow> &rows);
    // Whether `position` lies in the header line of the section whose links are listed.
    bool inTargetHeader(qsizetype position) const;

    QPlainTextEdit *m_memText = nullptr;
    NotebookDocument &m_notebook;
    Navigator *m_navigator = nullptr;
    ContentModel *m_tree = nullptr;
    QAbstractItemView *m_treeView = nullptr;
    ResultsPanel *m_panel = nullptr;
    ResultsModel m_model;
    QTimer m_timer;         // the next slice of a scan
    QTimer m_refreshTimer;  // a scan again after the notebook was edited
    QTimer m_aheadTimer;    // the next step of reading the links ahead
    QTimer m_aheadPoll;     // whether the workers reading ahead are done
    QString m_directory;

    Command m_command = Command::None;
    QString m_query;
    QString m_upperQuery;
    QString m_text; // the copy being scanned; released when the notebook changes
    bool m_hardSpaces = false;
    QList<LinkScan::Section> m_sections;
    LinkScan::AddressResolver m_addresses;
    QHash<QString, QString> m_names; // lower-cased tree captions: their node texts
    // The resolver and the tree's items, read and judged once, are kept between commands:
    // the resolver until a header or fragment address may have changed, the items until
    // the tree changes.
    bool m_addressesKept = false;
    bool m_addressesHardSpaces = false;
    qsizetype m_addressesSigns = 0; // the places of the section sign it was built with
    struct TreeItem
    {
        QString caption;
        QString text;
        TLink link;
    };
    QList<TreeItem> m_items; // the tree's items in absolute-index order
    bool m_itemsKept = false;
    // The items a check of the links lists or looks at: their index and whether they
    // name a file (looked for anew each time) or a section no header has.
    struct JudgedItem
    {
        int node = 0;
        bool file = false;
    };
    QList<JudgedItem> m_judgedItems;
    bool m_itemsJudged = false;
    // The text's links checked on worker threads, and kept between checks.
    LinkChecker m_checker;
    bool m_readingAhead = false;  // the links are to be read ahead, or being read
    ::QuickJump m_ranking;
    QList<LinkScan::Section> m_fragments; // the fragment addresses the ranking holds
    // The section list is kept between commands and follows edits: sections after an
    // edit move, and the header lines around the edited stretches are read again when
    // a command next needs the list.
    bool m_sectionsKept = false;
    bool m_sectionsHardSpaces = false; // the form of hard spaces they were read in
    bool m_rankingKept = false;
    qsizetype m_staleFrom = -1; // the edited stretch not yet read again, or -1
    qsizetype m_staleTo = -1;
    qsizetype m_scanPos = 0;
    qsizetype m_target = -1;           // the section whose links are listed
    struct NameLink
    {
        QString caption;
        QString nodeText;
    };
    QList<NameLink> m_nameCaptions;    // tree items whose name, written, leads to it
    QStringList m_needles;             // what every link to it holds; see LinesHolding
    QList<ResultRow> m_nameLinks;      // name links to it, in text order, not yet listed
    qsizetype m_nameLinksShown = 0;
    QList<ResultRow> m_notChecked;     // web and mail targets, listed after the broken
    QList<ResultRow> m_folded;         // the same, behind the row that opens them
    QHash<QString, LinkScan::TargetState> m_checked; // targets looked for in this scan
    int m_found = 0;
    int m_broken = 0;
};
