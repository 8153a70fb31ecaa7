/*
 * Plays through the syncing of one notebook between several folders, with real git repositories in
 * a temporary directory and a bare one as the remote. init() makes a new remote before each run; a
 * Computer then owns a folder and its store, save() records a version there, and sync() builds the
 * request, runs it and takes over the resulting notebook only when the outcome is Changed. Order
 * matters: a folder first has to receive the remote's version through a sync before edits of its
 * own can be merged with later ones from there.
 */
#include "storefixtures.h"
#include "versions/notebooksync.h"
#include "versions/versionstore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include <memory>

using namespace StoreFixtures;

namespace {

// A fixed instant, so that the recorded versions do not depend on when the tests run.
const QDateTime When = QDateTime::fromSecsSinceEpoch(1700000000, QTimeZone::utc());
const QString Base = QStringLiteral("Notepad");

// One computer: a notebook folder with its store, and the notebook its window holds.
struct Computer
{
    QString folder;
    std::unique_ptr<VersionStore> store;
    SectionMerge::Pair pair;
    bool saved = false;    // a version was recorded here
    bool unsaved = false;  // `pair` holds edits the store has not recorded

    // A failed QCOMPARE by default only returns from this constructor, so the calling test carries
    // on with the failure noted; the check in save() behaves the same way.
    explicit Computer(const QString &path) : folder(path)
    {
        QDir().mkpath(path);
        store = std::make_unique<VersionStore>(QDir(path).filePath(".Notepad.history"), Base);
        QCOMPARE(store->open(true), QString());
    }
    void save(const QByteArray &text, const QByteArray &treeBytes)
    {
        pair = {text, treeBytes};
        saved = true;
        unsaved = false;
        QVERIFY(store->record(text, treeBytes, "stroj", When).error.isEmpty());
    }
    // As the window asks: its notebook only when unsaved, else the store's newest version;
    // a folder that never saved holds the built-in notebook.
    NotebookSync::Outcome sync()
    {
        NotebookSync::Request request;
        if (unsaved)
            request.current = pair;
        // A merge of unsaved edits goes back to the window alone: twoComputers() checks that the
        // remote's branch and the number of versions in the store stay as they were.
        request.mergeOnly = unsaved;
        // True only for a folder with neither a save nor an edit, where the remote's notebook may
        // replace what `pair` holds. The third folder in newFolderTakesTheRemote() has `unsaved`
        // set, so this is false there and its sync is refused.
        request.replaceable = !saved && !unsaved;
        NotebookSync::Outcome outcome = NotebookSync::Run(*store, Base, request, "stroj", When);
        // After any other outcome the window keeps its notebook. `unsaved` is not cleared here,
        // because a merged notebook still has to go through save().
        if (outcome.kind == NotebookSync::Outcome::Kind::Changed)
            pair = outcome.pair;
        return outcome;
    }
};

} // namespace

class TestNotebookSync : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void twoComputers_data();
    void twoComputers();
    void failureChangesNothing_data();
    void failureChangesNothing();
    void newFolderTakesTheRemote();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_remote;
};

void TestNotebookSync::init()
{
    // Qt Test calls init() before each data row too. Replacing the pointer deletes the previous
    // temporary directory, so no row sees the repositories of another.
    m_dir = std::make_unique<QTemporaryDir>();
    m_remote = m_dir->filePath("remote.git");
    QDir().mkpath(m_remote);
    // The branch name is given outright since git's default is configurable, and the tests read
    // `main` and lock refs/heads/main by name.
    git(m_remote, {"init", "--bare", "-q", "-b", "main", "."});
}

void TestNotebookSync::twoComputers_data()
{
    QTest::addColumn<QByteArray>("first");   // first computer's saved text
    QTest::addColumn<QByteArray>("second");  // second computer's text, unsaved when `unsaved`
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<QByteArray>("merged");
    QTest::addColumn<QStringList>("conflicts");

    const QString T = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
    // The expected text takes one edit from each side: section 1 reads "prvy", section 2 is
    // untouched and section 3 reads "druhy".
    QTest::newRow("different sections")
        << notebook(3, 1, "prvy") << notebook(3, 3, "druhy") << false
        << QByteArray(notebook(3, 1, "prvy")).replace("Text sekcie 3", "druhy") << QStringList();
    QTest::newRow("different sections, unsaved there")
        << notebook(3, 1, "prvy") << notebook(3, 3, "druhy") << true
        << QByteArray(notebook(3, 1, "prvy")).replace("Text sekcie 3", "druhy") << QStringList();
    // The second computer is the one that merges, so its "druhy" stays in the text and the
    // section's key is reported as a conflict.
    QTest::newRow("the same line: the window's text wins")
        << notebook(3, 2, "prvy") << notebook(3, 2, "druhy") << false << notebook(3, 2, "druhy")
        << QStringList{T + "2"};
    // notebook(3) is an exact prefix of notebook(4), so mid() cuts out section 4 with its header.
    // The merging side's section 9 comes before the section 4 that arrives from the remote.
    QTest::newRow("sections added on both sides")
        << notebook(4) << QByteArray(notebook(3) + H + "9 Nova\r\nx\r\n") << false
        << QByteArray(notebook(3) + H + "9 Nova\r\nx\r\n" + notebook(4).mid(notebook(3).size()))
        << QStringList();
}

void TestNotebookSync::twoComputers()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, unsaved);
    QFETCH(QByteArray, merged);
    QFETCH(QStringList, conflicts);

    Computer a(m_dir->filePath("a"));
    a.save(notebook(3), tree(3));
    QCOMPARE(NotebookSync::SetRemote(a.store->path(), m_remote), QString());
    QCOMPARE(NotebookSync::Remote(a.store->path()), m_remote);
    // git itself sees the remote.
    QVERIFY(git(a.store->path(), {"remote", "-v"}).contains(m_remote.toUtf8()));
    QCOMPARE(a.sync().kind, NotebookSync::Outcome::Kind::Pushed);

    Computer b(m_dir->filePath("b"));
    QCOMPARE(NotebookSync::SetRemote(b.store->path(), "file://" + m_remote), QString());
    // This sync gives both stores a version in common, which the later merge starts from.
    QCOMPARE(b.sync().kind, NotebookSync::Outcome::Kind::Changed);
    QCOMPARE(b.pair.text, notebook(3));

    a.save(first, tree(3));
    QCOMPARE(a.sync().kind, NotebookSync::Outcome::Kind::Pushed);
    if (unsaved) {
        b.pair = {second, tree(3)};
        b.unsaved = true;
    } else {
        b.save(second, tree(3));
    }
    // Both values have to be read before the sync, to show afterwards that a merge of unsaved
    // edits moved neither.
    const QByteArray remoteBefore = git(m_remote, {"rev-parse", "main"});
    const qsizetype versionsBefore = b.store->list().size();
    const NotebookSync::Outcome outcome = b.sync();
    QCOMPARE(outcome.kind, NotebookSync::Outcome::Kind::Changed);
    QCOMPARE(outcome.pair.text, merged);
    // `ours` still holds the text this computer brought into the merge, apart from the merged one.
    QCOMPARE(outcome.ours.text, second);
    QCOMPARE(outcome.conflicts, conflicts);
    if (!conflicts.isEmpty())
        QVERIFY(outcome.theirConflicts.contains("prvy"));
    if (unsaved) {
        // Unsaved edits stay on this computer until they are saved; then they go.
        QCOMPARE(git(m_remote, {"rev-parse", "main"}), remoteBefore);
        QCOMPARE(b.store->list().size(), versionsBefore);
        b.save(b.pair.text, b.pair.tree);
        // The outcome is Changed although the window already holds the merged text, which stays
        // the same.
        QCOMPARE(b.sync().kind, NotebookSync::Outcome::Kind::Changed);
        QCOMPARE(b.pair.text, merged);
    }
    // The first computer gets the same notebook, and then both agree.
    const NotebookSync::Outcome back = a.sync();
    QCOMPARE(back.kind, NotebookSync::Outcome::Kind::Changed);
    QCOMPARE(back.pair.text, merged);
    QCOMPARE(a.sync().kind, NotebookSync::Outcome::Kind::UpToDate);
    QCOMPARE(b.sync().kind, NotebookSync::Outcome::Kind::UpToDate);
    // The remote's newest version is the merge, with both computers' versions as parents.
    const QByteArray parents = git(m_remote, {"log", "-1", "--format=%P", "main"});
    // %P prints the parents' hashes with spaces between them, so a merge gives two items and an
    // ordinary version one.
    QCOMPARE(parents.trimmed().split(' ').size(), 2);
}

void TestNotebookSync::failureChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("unreachable") << "unreachable";
    QTest::newRow("refused push") << "locked";
    QTest::newRow("another notebook's store") << "other notebook";
    QTest::newRow("another history") << "diverged";
}

void TestNotebookSync::failureChangesNothing()
{
    QFETCH(QString, kind);
    Computer a(m_dir->filePath("a"));
    a.save(notebook(3), tree(3));
    QCOMPARE(NotebookSync::SetRemote(a.store->path(), m_remote), QString());
    QCOMPARE(a.sync().kind, NotebookSync::Outcome::Kind::Pushed);
    Computer b(m_dir->filePath("b"));
    QCOMPARE(NotebookSync::SetRemote(b.store->path(), m_remote), QString());
    QCOMPARE(b.sync().kind, NotebookSync::Outcome::Kind::Changed);
    a.save(notebook(3, 1, "prvy"), tree(3));
    QCOMPARE(a.sync().kind, NotebookSync::Outcome::Kind::Pushed);
    // Now b has a version the remote lacks and the remote has one that b lacks, so the sync below
    // has to both merge and push.
    b.save(notebook(3, 3, "druhy"), tree(3));

    QString other = m_dir->filePath("other.git");
    if (kind == "unreachable") {
        // Setting a remote that does not exist succeeds; only the sync reports it.
        QCOMPARE(NotebookSync::SetRemote(b.store->path(), m_dir->filePath("nowhere.git")),
                 QString());
    } else if (kind == "locked") {
        // Another writer holds the remote's branch.
        QFile lock(m_remote + "/refs/heads/main.lock");
        // Git creates this same file before it moves the branch and gives up if it exists. An
        // empty file is enough, and it stays on disk after `lock` goes out of scope.
        QVERIFY(lock.open(QIODevice::WriteOnly));
    } else {
        // Another store, of another notebook or of this one begun afresh elsewhere.
        Computer c(m_dir->filePath("c"));
        if (kind == "other notebook") {
            VersionStore foreign(QDir(c.folder).filePath(".Iny.history"), "Iny");
            QCOMPARE(foreign.open(true), QString());
            QVERIFY(foreign.record("iny text\r\n", "x\r\n", "stroj", When).recorded);
            // A bare clone carries over the commits and branches of a store, but not its git
            // config.
            git(c.folder, {"clone", "-q", "--bare", foreign.path(), other});
        } else {
            // The bytes equal a's first version; the other name and the later time set this record
            // apart from it.
            QVERIFY(c.store->record(notebook(3), tree(3), "iny", When.addSecs(60)).recorded);
            git(c.folder, {"clone", "-q", "--bare", c.store->path(), other});
        }
        QCOMPARE(NotebookSync::SetRemote(b.store->path(), other), QString());
    }
    const QByteArray mainBefore = git(b.store->path(), {"rev-parse", "main"});
    const QByteArray pairBefore = b.pair.text;
    const NotebookSync::Outcome failed = b.sync();
    QCOMPARE(failed.kind, NotebookSync::Outcome::Kind::Failed);
    // The wording is part of the check: an error text without this word fails the test.
    QVERIFY(failed.error.contains(u"nezmenili"));
    QCOMPARE(git(b.store->path(), {"rev-parse", "main"}), mainBefore);
    QCOMPARE(b.pair.text, pairBefore);
    // The two are the version taken from the remote and b's own; a's second version must not show
    // up after a failed sync.
    QCOMPARE(b.store->list().size(), 2);

    // With the remote back, the next sync merges and pushes.
    if (kind == "locked")
        QVERIFY(QFile::remove(m_remote + "/refs/heads/main.lock"));
    QCOMPARE(NotebookSync::SetRemote(b.store->path(), m_remote), QString());
    const NotebookSync::Outcome next = b.sync();
    QCOMPARE(next.kind, NotebookSync::Outcome::Kind::Changed);
    QCOMPARE(next.pair.text, QByteArray(notebook(3, 1, "prvy")).replace("Text sekcie 3", "druhy"));
}

void TestNotebookSync::newFolderTakesTheRemote()
{
    Computer a(m_dir->filePath("a"));
    a.save(notebook(5, 2, "moje"), tree(5));
    QCOMPARE(NotebookSync::SetRemote(a.store->path(), m_remote), QString());
    QCOMPARE(a.sync().kind, NotebookSync::Outcome::Kind::Pushed);
    Computer b(m_dir->filePath("b"));
    // Neither flag is set, so this notebook counts as replaceable and is not sent along as the
    // window's edits.
    b.pair = {"built-in\r\n", "x\r\n"};
    QCOMPARE(NotebookSync::SetRemote(b.store->path(), m_remote), QString());
    const NotebookSync::Outcome outcome = b.sync();
    QCOMPARE(outcome.kind, NotebookSync::Outcome::Kind::Changed);
    QCOMPARE(outcome.pair.text, notebook(5, 2, "moje"));
    QCOMPARE(outcome.pair.tree, tree(5));
    // Equal hashes mean that the remote's version was taken as it is, with no new commit on top.
    QCOMPARE(git(b.store->path(), {"rev-parse", "main"}), git(m_remote, {"rev-parse", "main"}));

    // A folder with a notebook of its own that has no version yet takes nothing.
    Computer c(m_dir->filePath("c"));
    c.pair = {"vlastny\r\n", "x\r\n"};
    c.unsaved = true;
    QCOMPARE(NotebookSync::SetRemote(c.store->path(), m_remote), QString());
    // The store is empty and so shares no version with the remote to merge from, and the unsaved
    // notebook may not be replaced.
    const NotebookSync::Outcome refused = c.sync();
    QCOMPARE(refused.kind, NotebookSync::Outcome::Kind::Failed);
    QVERIFY(refused.error.contains(u"spoločnú verziu"));
    QVERIFY(c.store->list().isEmpty());
}

QTEST_GUILESS_MAIN(TestNotebookSync)
#include "tst_notebooksync.moc"
