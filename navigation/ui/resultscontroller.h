#pragma once

#include "navigation/findsearcher.h"
#include "navigation/linkchecksearcher.h"
#include "navigation/linksheresearcher.h"
#include "navigation/quickjumpsearcher.h"
#include "navigation/resultsindex.h"
#include "navigation/resultsmodel.h"

#include <QObject>
#include <QString>
#include <QTimer>

class ContentModel;
class Navigator;
class NotebookDocument;
struct NotebookEdit;
class QAbstractItemView;
class QAction;
class QPlainTextEdit;
class ResultsPanel;

// The panel of the commands that list places of the notebook: find everywhere, what
// links here, broken links and quick jump. It runs their searchers in slices between
// events, so rows show while the scan goes on and typing is never held up; hands the
// notebook's edits to the index they read, and scans again after an edit. A followed row
// goes through the navigator's LinkRun, so the history records it like any followed link.
class ResultsController : public QObject
{
    Q_OBJECT

public:
    // `notebook` is the document of `memText`.
    ResultsController(QPlainTextEdit *memText, NotebookDocument &notebook,
                      Navigator *navigator, ContentModel *tree, QAbstractItemView *treeView,
                      ResultsPanel *panel, QObject *parent = nullptr);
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
    bool linksKept() const { return m_index.checker().LinksKept(); }
    // True while workers read the links ahead.
    bool readingLinksAhead() const { return m_aheadPoll.isActive(); }

    // The folder file and program targets are looked for in (the notebook's folder).
    void setTargetDirectory(const QString &directory) { m_directory = directory; }

    // True while a scan has more slices to go.
    bool scanning() const { return m_timer.isActive(); }
    ResultsModel *model() { return &m_model; }

private:
    enum class Command { None, Find, LinksHere, CheckLinks, QuickJump };

    // The notebook's text as the editor keeps it.
    const QString &documentText() const;
    // The places of the section sign in [from, to] as the editor keeps them.
    QList<qsizetype> signsIn(qsizetype from, qsizetype to) const;
    void start(Command command);
    void restart();
    void step();
    void finish();
    void readAhead();
    void collectAhead();
    void showStatus();
    void follow(int row);
    void followPosition(qsizetype position, qsizetype length);
    void closed();
    void noteEdit(const NotebookEdit &edit);
    void textChanged();

    QPlainTextEdit *m_memText = nullptr;
    NotebookDocument &m_notebook;
    Navigator *m_navigator = nullptr;
    ContentModel *m_tree = nullptr;
    QAbstractItemView *m_treeView = nullptr;
    ResultsPanel *m_panel = nullptr;
    ResultsModel m_model;
    ResultsIndex m_index;
    FindSearcher m_find;
    LinksHereSearcher m_linksHere;
    LinkCheckSearcher m_check;
    QuickJumpSearcher m_quickJump;
    QTimer m_timer;         // the next slice of a scan
    QTimer m_refreshTimer;  // a scan again after the notebook was edited
    QTimer m_aheadTimer;    // the next step of reading the links ahead
    QTimer m_aheadPoll;     // whether the workers reading ahead are done
    QString m_directory;

    Command m_command = Command::None;
    QString m_query;
    bool m_readingAhead = false;  // the links are to be read ahead, or being read
};
