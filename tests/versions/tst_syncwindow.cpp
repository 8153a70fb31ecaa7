#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/syncwiring.h"
#include "storage/defaultnotebook.h"
#include "storefixtures.h"
#include "tests/app/scripteddialogs.h"
#include "tests/testfiles.h"
#include "tree/contentmodel.h"
#include "tree/desktopopener.h"
#include "versions/notebooksync.h"
#include "versions/synccontroller.h"
#include "versions/versionrecorder.h"
#include "versions/versionstore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <memory>

using namespace StoreFixtures;

namespace {

const QDateTime When = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());

class NoOpener : public DesktopOpener
{
public:
    void open(const QString &) override {}
};

// The other computer: a store of its own syncing with the same remote, as its window
// would after each save.
struct OtherComputer
{
    std::unique_ptr<VersionStore> store;
    QByteArray text;
    QByteArray treeBytes;

    OtherComputer(const QString &folder, const QString &remote)
    {
        QDir().mkpath(folder);
        store = std::make_unique<VersionStore>(QDir(folder).filePath(".Notepad.history"),
                                               "Notepad");
        QCOMPARE(store->open(true), QString());
        QCOMPARE(NotebookSync::SetRemote(store->path(), remote), QString());
        NotebookSync::Request fresh;
        fresh.replaceable = true;
        const NotebookSync::Outcome taken =
            NotebookSync::Run(*store, "Notepad", fresh, "iny", When);
        QCOMPARE(taken.kind, NotebookSync::Outcome::Kind::Changed);
        text = taken.pair.text;
        treeBytes = taken.pair.tree;
    }
    // Saves `line` in place of `old` and syncs.
    void edit(const QByteArray &old, const QByteArray &line)
    {
        QVERIFY(text.contains(old));
        text.replace(old, line);
        QVERIFY(store->record(text, treeBytes, "iny", When.addSecs(60)).error.isEmpty());
        sync();
    }
    NotebookSync::Outcome sync()
    {
        const NotebookSync::Outcome outcome =
            NotebookSync::Run(*store, "Notepad", {}, "iny", When.addSecs(120));
        if (outcome.kind == NotebookSync::Outcome::Kind::Changed) {
            text = outcome.pair.text;
            treeBytes = outcome.pair.tree;
        }
        return outcome;
    }
};

} // namespace

// Two computers sync one notebook through a local bare repository: the window on this
// one, driven with keys, and the other through its store.
class TestSyncWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void setUpThroughTheDialogAndPushOnSave();
    void editsOnBothComputersMerge_data();
    void editsOnBothComputersMerge();
    void editsWhileSyncingStay_data();
    void editsWhileSyncingStay();
    void startUpBringsWhatTheOtherSaved();
    void closingPushesTheLastEdits();
    void unreachableRemoteChangesNothing();
    void refusedPushIsMergedAndPushedNextTime();
    void newFolderTakesTheRemotesNotebook();
    void entriesAtTheEndOfFiles();

private:
    void start();
    void setRemote(const QString &address);
    void syncedInWindow();
    void sharedWithTheOther();
    void moveCaretToEndOf(const QString &line);
    void type(const QString &text);
    void save();
    QString editorText() const { return m_form->memText()->toPlainText(); }
    SyncController *controller() const
    {
        return m_form->findChild<SyncWiring *>()->controller();
    }
    VersionRecorder *recorder() const { return m_form->findChild<VersionRecorder *>(); }
    QString remoteMain() const
    {
        return QString::fromLatin1(git(m_remote, {"rev-parse", "main"}));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    QString m_remote;
    QString m_folder;
    ScriptedDialogs m_dialogs;
    NoOpener m_opener;
    std::unique_ptr<MainForm> m_form;
    std::unique_ptr<OtherComputer> m_other;
};

void TestSyncWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    m_remote = m_dir->filePath("remote.git");
    QVERIFY(QDir().mkpath(m_remote));
    git(m_remote, {"init", "--bare", "-q", "-b", "main", "."});
    m_folder = m_dir->filePath("tento");
    QVERIFY(QDir().mkpath(m_folder));
    QVERIFY(QDir::setCurrent(m_folder));
    m_dialogs = ScriptedDialogs();
    TestFiles::writeBytes("Notepad.text", notebook(4));
    TestFiles::writeBytes("Notepad.tree", tree(4));
    TestFiles::writeBytes("Notepad.bmp", "BM");
}

void TestSyncWindow::cleanup()
{
    m_form.reset();
    m_other.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestSyncWindow::start()
{
    m_form = std::make_unique<MainForm>(&m_dialogs, &m_opener);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    syncedInWindow();
}

// "Synchronizácia…" with the address given.
void TestSyncWindow::setRemote(const QString &address)
{
    m_dialogs.text = address;
    m_form->menus()->action(MainMenus::Entry::SetUpSync)->trigger();
    syncedInWindow();
}

// Waits until no sync runs and what it brought is in the window.
void TestSyncWindow::syncedInWindow()
{
    QTRY_VERIFY_WITH_TIMEOUT(!controller()->running(), 20000);
    recorder()->finish();
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(!controller()->running(), 20000);
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tarn - Notepad"));
}

// The window's saved notebook pushed, and the other computer holding it.
void TestSyncWindow::sharedWithTheOther()
{
    setRemote(m_remote);
    moveCaretToEndOf("Text sekcie 4");
    type("!");
    save();
    m_other = std::make_unique<OtherComputer>(m_dir->filePath("iny"), m_remote);
    QCOMPARE(m_other->text, TestFiles::readBytes("Notepad.text"));
}

void TestSyncWindow::moveCaretToEndOf(const QString &line)
{
    QPlainTextEdit *editor = m_form->memText();
    const qsizetype at = editorText().indexOf(line + "\n");
    QVERIFY2(at >= 0, qPrintable(line));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(at + line.size()));
    editor->setTextCursor(cursor);
}

void TestSyncWindow::type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(m_form->memText(), char(c.unicode()));
}

void TestSyncWindow::save()
{
    QTest::keyClick(m_form->memText(), Qt::Key_S, Qt::ControlModifier);
    syncedInWindow();
}

// The address typed into the desktop's dialog is kept as the store's "origin", as git
// shows it; the next save is pushed, and the title says when a sync runs.
void TestSyncWindow::setUpThroughTheDialogAndPushOnSave()
{
    start();
    m_dialogs.realTextDialog = true;
    QTimer::singleShot(0, this, [this] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto *field = QApplication::activeModalWidget()->findChild<QLineEdit *>();
        QVERIFY(field);
        QTest::keyClicks(field, "file://" + m_remote);
        QTest::keyClick(field, Qt::Key_Return);
    });
    m_form->menus()->action(MainMenus::Entry::SetUpSync)->trigger();
    QCOMPARE(m_dialogs.questions, QStringList{"Synchronizácia"});
    syncedInWindow();
    const QString store = recorder()->storePath().isEmpty()
                              ? QDir(m_folder).filePath(".Notepad.history")
                              : recorder()->storePath();
    QVERIFY(git(store, {"remote", "-v"}).contains(("file://" + m_remote).toUtf8()));
    // (The window manager gives the window back its focus when the dialog closes.)
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

    moveCaretToEndOf("Text sekcie 2");
    type("X");
    QStringList titles;
    connect(m_form.get(), &QWidget::windowTitleChanged, this,
            [&titles](const QString &title) { titles << title; });
    save();
    QCOMPARE(titles, QStringList({"Tarn - Notepad (synchronizuje sa)", "Tarn - Notepad"}));
    QVERIFY(!remoteMain().isEmpty());
    OtherComputer other(m_dir->filePath("iny"), m_remote);
    QCOMPARE(other.text, TestFiles::readBytes("Notepad.text"));
    QVERIFY(other.text.contains("Text sekcie 2X\r\n"));
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestSyncWindow::editsOnBothComputersMerge_data()
{
    QTest::addColumn<QByteArray>("otherLine");  // the other computer's line 3 (or 1)
    QTest::addColumn<bool>("sameLine");         // both changed "Text sekcie 1"
    QTest::addColumn<bool>("unsaved");          // the window syncs before it saves
    QTest::newRow("different sections, saved") << QByteArray("Text sekcie 3 inde") << false
                                                << false;
    QTest::newRow("different sections, unsaved edits") << QByteArray("Text sekcie 3 inde")
                                                       << false << true;
    QTest::newRow("the same line") << QByteArray("Text sekcie 1 inde") << true << false;
}

// Edits in the window and on the other computer come together; the window's own stay
// (one Ctrl+Z takes the other's back), unsaved ones stay on this computer until saved,
// and where both changed the same line the window's text wins, the other's kept in a
// copy named in one message.
void TestSyncWindow::editsOnBothComputersMerge()
{
    QFETCH(QByteArray, otherLine);
    QFETCH(bool, sameLine);
    QFETCH(bool, unsaved);
    start();
    sharedWithTheOther();
    m_other->edit(sameLine ? "Text sekcie 1\r\n" : "Text sekcie 3\r\n", otherLine + "\r\n");
    const QString pushedByOther = remoteMain();

    moveCaretToEndOf("Text sekcie 1");
    type(" tu");
    const QByteArray savedBefore = TestFiles::readBytes("Notepad.text");
    if (unsaved) {
        QTest::keyClick(m_form->memText(), Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
        syncedInWindow();
    } else {
        save();
    }
    QVERIFY(editorText().contains("Text sekcie 1 tu\n"));
    if (!sameLine)
        QVERIFY(editorText().contains("Text sekcie 3 inde\n"));
    QVERIFY(!editorText().contains("Text sekcie 1 inde"));

    if (unsaved) {
        // Nothing of the unsaved edit left this computer; the files are as they were.
        QCOMPARE(remoteMain(), pushedByOther);
        QCOMPARE(TestFiles::readBytes("Notepad.text"), savedBefore);
        // The other computer's edit came in as one step of its own.
        QTest::keyClick(m_form->memText(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(editorText().contains("Text sekcie 3\n"));
        QVERIFY(editorText().contains("Text sekcie 1 tu\n"));
        // Saved so, the next sync brings it again.
        save();
    }
    // Saved and pushed: the files, the remote and the other computer agree byte for byte.
    const QByteArray merged = TestFiles::readBytes("Notepad.text");
    QVERIFY(merged.contains("Text sekcie 1 tu\r\n"));
    QCOMPARE(merged.contains("Text sekcie 3 inde\r\n"), !sameLine);
    QVERIFY(remoteMain() != pushedByOther);
    QCOMPARE(m_other->sync().kind, NotebookSync::Outcome::Kind::Changed);
    QCOMPARE(m_other->text, merged);
    QCOMPARE(m_other->treeBytes, TestFiles::readBytes("Notepad.tree"));

    const QStringList copies = QDir().entryList({"Notepad (z iného počítača *).text"});
    if (sameLine) {
        QCOMPARE(copies.size(), 1);
        QVERIFY(TestFiles::readBytes(copies.first()).contains("Text sekcie 1 inde\r\n"));
        QCOMPARE(m_dialogs.messages.size(), 1);
        QVERIFY(m_dialogs.messages.first().contains(QString::fromUtf8(H) + "1"));
        QVERIFY(m_dialogs.messages.first().contains(copies.first()));
    } else {
        QVERIFY(copies.isEmpty());
        QVERIFY(m_dialogs.messages.isEmpty());
    }
}

void TestSyncWindow::editsWhileSyncingStay_data()
{
    QTest::addColumn<QString>("line");  // where the window is typed into while the sync runs
    QTest::addColumn<bool>("sameLine"); // the other computer changed that line too
    QTest::newRow("before the other's change") << "Text sekcie 1" << false;
    QTest::newRow("after it") << "Text sekcie 4!" << false;
    QTest::newRow("in its line") << "Text sekcie 3" << true;
}

// Keys typed while a sync runs are neither lost nor misplaced: the merge comes in around
// them (one Ctrl+Z takes it back), or, in the same line, the window's text wins.
void TestSyncWindow::editsWhileSyncingStay()
{
    QFETCH(QString, line);
    QFETCH(bool, sameLine);
    start();
    sharedWithTheOther();
    m_other->edit("Text sekcie 3\r\n", "Text sekcie 3 inde\r\n");

    QTest::keyClick(m_form->memText(), Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(controller()->running());
    // Typed before the window hears of the sync's outcome.
    moveCaretToEndOf(line);
    type(" medzitym");
    syncedInWindow();

    QVERIFY(editorText().contains(line + " medzitym\n"));
    QCOMPARE(editorText().contains("Text sekcie 3 inde\n"), !sameLine);
    if (sameLine) {
        QCOMPARE(QDir().entryList({"Notepad (z iného počítača *).text"}).size(), 1);
        QCOMPARE(m_dialogs.messages.size(), 1);
    } else {
        QVERIFY(m_dialogs.messages.isEmpty());
        QTest::keyClick(m_form->memText(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(editorText().contains("Text sekcie 3\n"));
        QVERIFY(editorText().contains(line + " medzitym\n"));
        QTest::keyClick(m_form->memText(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Saved, everything goes out, and both computers agree.
    save();
    const QByteArray saved = TestFiles::readBytes("Notepad.text");
    QVERIFY(saved.contains((line + " medzitym\r\n").toUtf8()));
    QCOMPARE(m_other->sync().kind, NotebookSync::Outcome::Kind::Changed);
    QCOMPARE(m_other->text, saved);
}

// A window opened after the other computer saved shows its edit at once, in the files too.
void TestSyncWindow::startUpBringsWhatTheOtherSaved()
{
    start();
    sharedWithTheOther();
    QVERIFY(m_form->close());
    m_form.reset();
    m_other->edit("Text sekcie 2\r\n", "Text sekcie 2 inde\r\n");
    start();
    QVERIFY(editorText().contains("Text sekcie 2 inde\n"));
    QCOMPARE(TestFiles::readBytes("Notepad.text"), m_other->text);
    QVERIFY(m_dialogs.messages.isEmpty());
}

// The save at the close is synced before the window is gone.
void TestSyncWindow::closingPushesTheLastEdits()
{
    start();
    sharedWithTheOther();
    moveCaretToEndOf("Text sekcie 3");
    type(" naposledy");
    QVERIFY(m_form->close());
    m_form.reset();
    QCOMPARE(m_other->sync().kind, NotebookSync::Outcome::Kind::Changed);
    QVERIFY(m_other->text.contains("Text sekcie 3 naposledy\r\n"));
    QCOMPARE(m_other->text, TestFiles::readBytes("Notepad.text"));
}

// A remote that cannot be reached: one message, the notebook, its files and the store as
// a save alone leaves them; with the remote back, the next save syncs.
void TestSyncWindow::unreachableRemoteChangesNothing()
{
    start();
    setRemote(m_dir->filePath("nikde.git"));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().contains(u"nezmenili"));
    moveCaretToEndOf("Text sekcie 2");
    type("Z");
    save();
    // The same failure again is not told again.
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(TestFiles::readBytes("Notepad.text").contains("Text sekcie 2Z\r\n"));
    QVERIFY(editorText().contains("Text sekcie 2Z\n"));
    QVERIFY(git(m_remote, {"for-each-ref"}).isEmpty());

    setRemote(m_remote);
    OtherComputer other(m_dir->filePath("iny"), m_remote);
    QCOMPARE(other.text, TestFiles::readBytes("Notepad.text"));
}

// The other computer moved on while its push held the remote's branch: this one's push is
// refused and nothing changes here; the next sync fetches, merges and pushes.
void TestSyncWindow::refusedPushIsMergedAndPushedNextTime()
{
    start();
    sharedWithTheOther();
    m_other->edit("Text sekcie 3\r\n", "Text sekcie 3 inde\r\n");
    QFile lock(m_remote + "/refs/heads/main.lock");
    QVERIFY(lock.open(QIODevice::WriteOnly));

    moveCaretToEndOf("Text sekcie 1");
    type(" tu");
    save();
    const QByteArray saved = TestFiles::readBytes("Notepad.text");
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().contains(u"nezmenili"));
    QVERIFY(!editorText().contains("Text sekcie 3 inde"));
    QVERIFY(!saved.contains("Text sekcie 3 inde"));

    lock.close();
    QVERIFY(lock.remove());
    m_other->edit("Text sekcie 4!\r\n", "Text sekcie 4 tiez\r\n");
    QTest::keyClick(m_form->memText(), Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    syncedInWindow();
    const QByteArray merged = TestFiles::readBytes("Notepad.text");
    for (const QByteArray line :
         {"Text sekcie 1 tu", "Text sekcie 3 inde", "Text sekcie 4 tiez"}) {
        QVERIFY2(merged.contains(line + "\r\n"), line.constData());
        QVERIFY(editorText().contains(QString::fromUtf8(line) + "\n"));
    }
    QCOMPARE(m_other->sync().kind, NotebookSync::Outcome::Kind::Changed);
    QCOMPARE(m_other->text, merged);
}

// A folder the program just filled with its built-in notebook takes the remote's notebook
// instead: the editor, the tree and the files.
void TestSyncWindow::newFolderTakesTheRemotesNotebook()
{
    // The other computer's notebook reaches the remote first.
    VersionStore source(m_dir->filePath("zdroj/.Notepad.history"), "Notepad");
    QVERIFY(QDir().mkpath(m_dir->filePath("zdroj")));
    QCOMPARE(source.open(true), QString());
    QVERIFY(source.record(notebook(5, 2, "odinakial"), tree(5), "iny", When).recorded);
    QCOMPARE(NotebookSync::SetRemote(source.path(), m_remote), QString());
    QCOMPARE(NotebookSync::Run(source, "Notepad", {}, "iny", When).kind,
             NotebookSync::Outcome::Kind::Pushed);

    const QString fresh = m_dir->filePath("novy");
    QVERIFY(QDir().mkpath(fresh));
    QVERIFY(QDir::setCurrent(fresh));
    start();
    QCOMPARE(TestFiles::readBytes("Notepad.text"), DefaultNotebook::text());
    setRemote(m_remote);
    QCOMPARE(TestFiles::readBytes("Notepad.text"), notebook(5, 2, "odinakial"));
    QCOMPARE(TestFiles::readBytes("Notepad.tree"), tree(5));
    QVERIFY(editorText().contains("odinakial\n"));
    QCOMPARE(m_form->tvCntData().nodeCount(), 5);
    QVERIFY(m_dialogs.messages.isEmpty());
    // Read as at a start: the close has nothing to ask and writes the same bytes.
    QVERIFY(m_form->close());
    QCOMPARE(m_dialogs.questions, QStringList{"Synchronizácia"});
    QCOMPARE(TestFiles::readBytes("Notepad.text"), notebook(5, 2, "odinakial"));
}

// Both entries close the "Súbor" menu and the popup's; no other action of the window has
// Shift+Ctrl+Y.
void TestSyncWindow::entriesAtTheEndOfFiles()
{
    start();
    QMenu *files = m_form->menus()->mainMenu()->actions().first()->menu();
    const QList<QAction *> entries = files->actions();
    QCOMPARE(entries.at(entries.size() - 2)->text(), QStringLiteral("Synchronizácia…"));
    QAction *sync = entries.last();
    QCOMPARE(sync->text(), QStringLiteral("Synchronizovať"));
    QCOMPARE(sync->shortcut(), QKeySequence(Qt::ShiftModifier | Qt::ControlModifier | Qt::Key_Y));
    for (const QAction *other : m_form->findChildren<QAction *>()) {
        if (other != sync)
            QVERIFY2(other->shortcut() != sync->shortcut(), qPrintable(other->objectName()));
    }
    const QList<QAction *> popupFiles =
        m_form->menus()->popup()->actions().first()->menu()->actions();
    QCOMPARE(popupFiles.at(popupFiles.size() - 2)->objectName(), "pmiSetUpSync");
    QCOMPARE(popupFiles.last()->objectName(), "pmiSync");
    QVERIFY(popupFiles.last()->text().endsWith("\tShift+Ctrl+Y"));
}

QTEST_MAIN(TestSyncWindow)
#include "tst_syncwindow.moc"
