/*
 * Puts saves through VersionRecorder in a temporary folder and checks what it stores and what it
 * tells through its signals. In the recording tests record() hands over the saves, finish()
 * follows, and only then is the store opened a second time through VersionStore and read. Signals
 * are counted with QTRY_COMPARE, which runs the event loop while it waits. Faulty stores are built
 * before the recorder and compared by snapshot afterwards, as the recorder has to leave them
 * untouched. The last test joins two recorders through one bare git repository.
 */
#include "versions/versionrecorder.h"

#include "storefixtures.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace StoreFixtures;

class TestVersionRecorder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordsEachSave();
    void readsTheFileAsItWasWritten();
    void splicesOnlyFromTheSaveItRecorded_data();
    void splicesOnlyFromTheSaveItRecorded();
    void passesOverUnfitStores_data();
    void passesOverUnfitStores();
    void failureIsToldOnce();
    void syncsTwoFoldersOnItsThread();

private:
    // Makes a save with both halves held in memory. A test that wants the text taken from a file
    // clears textKnown and sets textFile on the result.
    static WrittenPair pair(const QByteArray &text, const QByteArray &tree);
    QString folder() const { return m_dir->path(); }

    // Made anew by init() before each test function and each data row, so no store is carried over
    // from one to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestVersionRecorder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // When this fails, QTest leaves the test function out, so no test runs against a folder that
    // could not be made.
    QVERIFY(m_dir->isValid());
}

void TestVersionRecorder::cleanup()
{
    // The store may have been made read-only.
    QProcess::execute("chmod", {"-R", "u+w", m_dir->path()});
    // Deleting the object removes the folder, so write permission has to be back by now: an
    // ordinary user cannot unlink files from a read-only directory.
    m_dir.reset();
}

WrittenPair TestVersionRecorder::pair(const QByteArray &text, const QByteArray &tree)
{
    WrittenPair written;
    written.base = "Notepad";
    written.text = text;
    written.tree = tree;
    written.textKnown = written.treeKnown = true;
    return written;
}

// Three saves give two versions, since the third equals the second.
void TestVersionRecorder::recordsEachSave()
{
    VersionRecorder recorder(folder(), "Notepad");
    QSignalSpy recorded(&recorder, &VersionRecorder::recorded);
    QSignalSpy refused(&recorder, &VersionRecorder::storesRefused);
    recorder.record(pair(notebook(5), tree(5)));
    recorder.record(pair(notebook(5, 2, "dva"), tree(5)));
    recorder.record(pair(notebook(5, 2, "dva"), tree(5))); // the same: no version
    recorder.finish();
    QTRY_COMPARE(recorded.size(), 2);
    // Looked at after the wait, so a refusal delivered before the second recorded signal is
    // counted too.
    QCOMPARE(refused.size(), 0);
    QCOMPARE(recorder.storePath(), QDir(folder()).filePath(".Notepad.history"));
    const auto last = recorded.last().first().value<VersionStore::Version>();
    // The two texts differ in section 2 alone, so that is the one address the newest version may
    // name.
    QCOMPARE(last.changed, QStringList{QString::fromUtf8(H) + "2"});
}

// The text must come through the open handle, not through the file's name. By the time of
// recording the name leads to other bytes, while the handle still refers to the replaced file.
void TestVersionRecorder::readsTheFileAsItWasWritten()
{
    const QString name = QDir(folder()).filePath("Notepad.text");
    {
        // The inner scope closes the file, which writes out QFile's buffer before the file is
        // opened again for reading.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(notebook(4, 1, "zapísané"));
    }
    WrittenPair written = pair({}, tree(4));
    // The empty text above is no content: with this flag off the recorder has to take the text
    // from textFile.
    written.textKnown = false;
    written.textFile = std::make_shared<QFile>(name);
    // Has to be opened before the rename; opened after it, the handle would give the later text.
    QVERIFY(written.textFile->open(QIODevice::ReadOnly));
    // A later save replaces the file before the recorder reads it.
    {
        QFile next(name + ".new");
        QVERIFY(next.open(QIODevice::WriteOnly));
        next.write(notebook(4, 1, "neskôr"));
    }
    // The C function replaces an existing target in one step, whereas QFile::rename() refuses when
    // the new name is taken.
    QCOMPARE(::rename(QFile::encodeName(name + ".new").constData(),
                      QFile::encodeName(name).constData()), 0);
    VersionRecorder recorder(folder(), "Notepad");
    recorder.record(written);
    recorder.finish();
    VersionStore store(recorder.storePath(), "Notepad");
    QCOMPARE(store.open(false), QString());
    // The list starts with the newest version, here the only one.
    QCOMPARE(store.readPair(store.list().first().id).text, notebook(4, 1, "zapísané"));
}

void TestVersionRecorder::splicesOnlyFromTheSaveItRecorded_data()
{
    QTest::addColumn<quint64>("basedOn");
    QTest::addColumn<bool>("fromSplice");

    // The first save gets serial 1, so of the three rows this one alone points to it. 7 and 0
    // match neither save, and the file must be read.
    QTest::newRow("the save recorded last") << quint64(1) << true;
    QTest::newRow("a save never recorded") << quint64(7) << false;
    QTest::newRow("a file no save wrote") << quint64(0) << false;
}

// The second save's splice is taken only when it starts from the first save's text;
// otherwise the file as written is read.
void TestVersionRecorder::splicesOnlyFromTheSaveItRecorded()
{
    QFETCH(quint64, basedOn);
    QFETCH(bool, fromSplice);
    const QByteArray first = notebook(6);
    WrittenPair one = pair(first, tree(6));
    one.base = "Notepad";
    one.serial = 1;
    // The spliced text and the file's bytes differ on purpose: what ends up in the store shows
    // which of the two sources was used.
    const QByteArray spliced = first + "pripísané\r\n";
    const QByteArray onDisk = notebook(6, 3, "v súbore");
    const QString name = QDir(folder()).filePath("Notepad.text");
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(onDisk);
    }
    WrittenPair two = pair({}, tree(6));
    two.textKnown = false;
    two.textFile = std::make_shared<QFile>(name);
    QVERIFY(two.textFile->open(QIODevice::ReadOnly));
    two.serial = 2;
    two.basedOn = basedOn;
    // Head and tail both meet at the old end: all of the first text is kept, the middle is added,
    // and the tail is empty. The result is therefore the first text with one more line.
    two.spliceHead = first.size();
    two.spliceMiddle = "pripísané\r\n";
    two.spliceTailFrom = first.size();
    two.spliceOldSize = first.size();
    VersionRecorder recorder(folder(), "Notepad");
    recorder.record(one);
    recorder.record(two);
    recorder.finish();
    VersionStore store(recorder.storePath(), "Notepad");
    QCOMPARE(store.open(false), QString());
    // Two versions in every row, as the spliced text and the file both differ from the first save.
    QCOMPARE(store.list().size(), 2);
    QCOMPARE(store.readPair(store.list().first().id).text, fromSplice ? spliced : onDisk);
}

void TestVersionRecorder::passesOverUnfitStores_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("told");

    QTest::newRow("another program's folder") << "another program's folder"
                                              << "nie je história verzií";
    QTest::newRow("an unmarked repository") << "an unmarked repository"
                                            << "nie je história verzií";
    QTest::newRow("another notebook's mark") << "another notebook's mark"
                                             << "patrí inému poznámkovému bloku";
    // An empty kind makes the test build the store itself, through VersionStore instead of
    // makeStore().
    QTest::newRow("another notebook's text") << "" << "patrí inému poznámkovému bloku";
    QTest::newRow("half-written") << "half-written" << "poškodená alebo nedokončená";
    QTest::newRow("newest version missing") << "newest version missing"
                                            << "poškodená alebo nedokončená";
}

void TestVersionRecorder::passesOverUnfitStores()
{
    QFETCH(QString, kind);
    QFETCH(QString, told);
    const QString first = QDir(folder()).filePath(".Notepad.history");
    if (kind.isEmpty()) {
        // A sound store of this name whose newest version shares no section with the text.
        VersionStore other(first, "Notepad");
        QCOMPARE(other.open(true), QString());
        QVERIFY(other.record(H + "X\r\n" + H + "Y\r\n", "t\r\n", "stroj",
                             QDateTime::currentDateTime()).recorded);
    } else {
        makeStore(kind, first);
    }
    // Taken before the recorder exists, and compared after each of the two sessions.
    const QByteArray before = snapshot(first);
    VersionRecorder recorder(folder(), "Notepad");
    QSignalSpy refused(&recorder, &VersionRecorder::storesRefused);
    QSignalSpy failed(&recorder, &VersionRecorder::failed);
    recorder.record(pair(notebook(3), tree(3)));
    recorder.record(pair(notebook(3, 1, "a"), tree(3)));
    recorder.finish();
    // Two saves were handed over, yet the refusal is told once.
    QTRY_COMPARE(refused.size(), 1);
    QCOMPARE(failed.size(), 0);
    const QString message = refused.first().first().toString();
    // The message has to name the store passed over, the reason, and the store used in its place.
    QVERIFY2(message.contains(first) && message.contains(told)
                 && message.contains(".Notepad.history-2"),
             qPrintable(message));
    QCOMPARE(recorder.storePath(), first + "-2");
    QCOMPARE(snapshot(first), before);
    VersionStore aside(first + "-2", "Notepad");
    QCOMPARE(aside.open(false), QString());
    // Both saves went to the store aside; they differ in section 1, so neither was dropped as
    // unchanged.
    QCOMPARE(aside.list().size(), 2);
    // The next session finds the store aside at once and tells of the first one again.
    VersionRecorder next(folder(), "Notepad");
    QSignalSpy refusedAgain(&next, &VersionRecorder::storesRefused);
    next.record(pair(notebook(3, 1, "b"), tree(3)));
    next.finish();
    QCOMPARE(next.storePath(), first + "-2");
    QTRY_COMPARE(refusedAgain.size(), 1);
    QCOMPARE(snapshot(first), before);
}

void TestVersionRecorder::failureIsToldOnce()
{
    VersionRecorder recorder(folder(), "Notepad");
    QSignalSpy failed(&recorder, &VersionRecorder::failed);
    QSignalSpy recorded(&recorder, &VersionRecorder::recorded);
    // One save has to succeed first, so that there is a store to make unwritable.
    recorder.record(pair(notebook(3), tree(3)));
    recorder.finish();
    QTRY_COMPARE(recorded.size(), 1);
    // The store can no longer be written: read-only, and for a user whom permissions do
    // not stop, no folder for packs where one was.
    const QString packs = recorder.storePath() + "/objects/pack";
    // Root is not held by permission bits. With a plain file in place of the folder, creating
    // anything below that path fails for root as well.
    if (::geteuid() == 0) {
        QVERIFY(QDir(packs).removeRecursively());
        QFile blocker(packs);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // The bits are taken from directories too, so no new file can be made in them. cleanup() gives
    // them back.
    QCOMPARE(QProcess::execute("chmod", {"-R", "a-w", recorder.storePath()}), 0);
    // Each round has another text in section 1, so each is a real change that needs writing, not a
    // save skipped as unchanged.
    for (int i = 1; i <= 3; ++i)
        recorder.record(pair(notebook(3, 1, QByteArray::number(i)), tree(3)));
    recorder.finish();
    QTRY_COMPARE(failed.size(), 1);
    // QTRY_COMPARE stops as soon as it sees one signal. This wait gives a second one time to
    // arrive before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(recorded.size(), 1);
    QVERIFY2(failed.first().first().toString().contains("nepodarilo zaznamenať"),
             qPrintable(failed.first().first().toString()));
}

void TestVersionRecorder::syncsTwoFoldersOnItsThread()
{
    const QDir dir(folder());
    const QString remote = dir.filePath("remote.git");
    QVERIFY(QDir().mkpath(remote));
    // The branch is named outright, so the user's own git setting for new repositories has no say.
    git(remote, {"init", "--bare", "-q", "-b", "main", "."});
    QVERIFY(dir.mkpath("a") && dir.mkpath("b"));
    using Kind = NotebookSync::Outcome::Kind;
    // Reads the newest signal. last() needs a list that is not empty, so each use comes after a
    // wait for the expected count.
    const auto outcome = [](const QSignalSpy &spy) {
        return spy.last().first().value<NotebookSync::Outcome>();
    };
    // The window's notebook is what was saved last; or, in the new folder, the built-in one.
    const NotebookSync::Request saved;
    NotebookSync::Request fresh;
    fresh.replaceable = true;

    VersionRecorder first(dir.filePath("a"), "Notepad");
    QSignalSpy firstSynced(&first, &VersionRecorder::synced);
    first.record(pair(notebook(4, 1, "prvy"), tree(4)));
    first.finish();
    // The store has to be on disk before its path is handed over, hence the save and finish()
    // above.
    QCOMPARE(NotebookSync::SetRemote(first.storePath(), remote), QString());
    first.sync(saved);
    QTRY_COMPARE(firstSynced.size(), 1);
    QCOMPARE(outcome(firstSynced).kind, Kind::Pushed);

    // A new folder: the first sync makes the store, which has no remote yet.
    VersionRecorder second(dir.filePath("b"), "Notepad");
    QSignalSpy secondSynced(&second, &VersionRecorder::synced);
    second.sync(fresh);
    QTRY_COMPARE(secondSynced.size(), 1);
    QCOMPARE(outcome(secondSynced).kind, Kind::Failed);
    QCOMPARE(second.storePath(), dir.filePath("b/.Notepad.history"));
    QCOMPARE(second.remote(), QString());
    // The same request is sent again, now with the address, and both settles the remote and syncs
    // with it.
    fresh.newRemote = remote;
    second.sync(fresh);
    QTRY_COMPARE(secondSynced.size(), 2);
    // The remote's notebook comes back inside the outcome, and has to equal what the first folder
    // saved, text and tree.
    QCOMPARE(outcome(secondSynced).kind, Kind::Changed);
    QCOMPARE(outcome(secondSynced).pair.text, notebook(4, 1, "prvy"));
    QCOMPARE(outcome(secondSynced).pair.tree, tree(4));
    QCOMPARE(second.remote(), remote);

    // Saves go on from the remote's version, and the first folder gets them.
    QSignalSpy recorded(&second, &VersionRecorder::recorded);
    second.record(pair(notebook(4, 1, "prvy").replace("Text sekcie 4", "druhy"), tree(4)));
    // There is no finish() here, so this wait makes sure that the version exists before the sync
    // below.
    QTRY_COMPARE(recorded.size(), 1);
    second.sync(saved);
    QTRY_COMPARE(secondSynced.size(), 3);
    QCOMPARE(outcome(secondSynced).kind, Kind::Pushed);
    first.sync(saved);
    QTRY_COMPARE(firstSynced.size(), 2);
    QCOMPARE(outcome(firstSynced).kind, Kind::Changed);
    // Holds both edits: section 1 from the first folder and section 4 from the second.
    QCOMPARE(outcome(firstSynced).pair.text,
             notebook(4, 1, "prvy").replace("Text sekcie 4", "druhy"));
}

// Runs the tests under a QCoreApplication, which gives the waits their event loop and needs no
// display.
QTEST_GUILESS_MAIN(TestVersionRecorder)
#include "tst_versionrecorder.moc"
