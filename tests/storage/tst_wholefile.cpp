/*
 * Checks that a file's whole content is replaced, or left as it was with an error that names the
 * path. Most tests call WriteWholeFile, where an empty string means success; splicedWrite drives
 * PendingWrite directly, first writeSpliced and then commit. Directory listings taken around the
 * writes show that no temporary file stays behind. Ownership, links and causes of failure are
 * tested on Linux only, some of them only as root, and writeInChild confines lowered rights and
 * limits to a forked process.
 */
#include "storage/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testfiles.h"

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using WholeFile::WriteWholeFile;

namespace {

#ifdef Q_OS_LINUX
// 4000 bytes are more than the 1000 that the file size limit in causeIsToldInSlovak allows, so
// that write has to fail.
const QByteArray Bytes = QByteArray(4000, 'n');

// The error of writing `path` in a child process that first lowers its limits as
// `restrict` does: a limit set here would hold for the test itself.
template<typename Restrict>
QString writeInChild(const QString &path, Restrict restrict)
{
    // Carries the error text from the child, whose memory is separate after the fork.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    // The child leaves through _exit on every path. Returning would run the rest of the test a
    // second time and destroy the temporary directory that the parent still uses.
    if (child == 0) {
        ::close(pipe[0]);
        restrict();
        const QByteArray error = WriteWholeFile(path, Bytes).toUtf8();
        const ssize_t written = ::write(pipe[1], error.constData(), size_t(error.size()));
        ::_exit(written == error.size() ? 0 : 1);
    }
    ::close(pipe[1]);
    // The parent has just closed its own writing end; with that open, the loop below would wait
    // forever for the end of the data.
    QByteArray error;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, got);
    ::close(pipe[0]);
    // Waiting comes after reading, so a child blocked on a full pipe cannot hold up both
    // processes.
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(error);
}

struct stat statOf(const QString &path)
{
    // Zeroed first, so that after a failed stat the mode matches no file type.
    struct stat info = {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}
#endif

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void replacesWholeContent_data();
    void replacesWholeContent();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
    void splicedWrite();
    void replacedFileKeepsModeOwnerAndGroup();
    void symbolicLinks_data();
    void symbolicLinks();
    void causeIsToldInSlovak_data();
    void causeIsToldInSlovak();
};

void TestWholeFile::replacesWholeContent_data()
{
    // An empty value means that no file exists before the write.
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("new file") << QByteArray() << QByteArray("a\r\nb\r\n");
    // Old bytes left behind the new end would show here: 1000 bytes must shrink to 2.
    QTest::newRow("shorter than the old file") << QByteArray(1000, 'x') << QByteArray("ab");
    QTest::newRow("empty content") << QByteArray("old") << QByteArray();
    // The length is given because the first byte is NUL, where a plain C string would end.
    QTest::newRow("binary bytes") << QByteArray("old") << QByteArray("\0\xFF\r", 3);
}

void TestWholeFile::replacesWholeContent()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    const QString path = dir.filePath("Notepad.text");
    if (!old.isEmpty())
        TestFiles::writeBytes(path, old);

    QCOMPARE(WriteWholeFile(path, bytes), QString());
    QCOMPARE(TestFiles::readBytes(path), bytes);
    // The target must be the only file listed, with no temporary one next to it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Notepad.text"});
}

void TestWholeFile::failureKeepsOldFile_data()
{
    QTest::addColumn<QString>("name");
    // The file created beforehand, whose content must survive; empty when the row needs none.
    QTest::addColumn<QString>("oldFile");

    QTest::newRow("directory missing") << "missing/Notepad.text" << QString();
    // The old file stands where the path needs a directory, so it is the parent, not the target,
    // that must stay intact.
    QTest::newRow("parent is a file") << "Notepad.tree/Notepad.text" << "Notepad.tree";
    // The file itself fits the name limit, the temporary file beside it does not.
    QTest::newRow("no room for the temporary name") << QString(250, 'n') << QString(250, 'n');
    // The directory "sub" is made by the test itself for every row.
    QTest::newRow("target is a directory") << "sub" << QString();
}

void TestWholeFile::failureKeepsOldFile()
{
    QFETCH(QString, name);
    QFETCH(QString, oldFile);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QByteArray old("old content\r\n");
    if (!oldFile.isEmpty())
        TestFiles::writeBytes(dir.filePath(oldFile), old);
    // Hidden entries are listed too, so a leftover temporary file is noticed even if its name
    // starts with a dot.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    const QString error = WriteWholeFile(dir.filePath(name), "new content that is longer\r\n");

    QVERIFY(!error.isEmpty());
    QVERIFY2(error.contains(QDir::toNativeSeparators(dir.filePath(name))), qPrintable(error));
    if (!oldFile.isEmpty())
        QCOMPARE(TestFiles::readBytes(dir.filePath(oldFile)), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// A file written from another one's bytes around new ones; a source that is not the
// size it was taken for writes nothing.
void TestWholeFile::splicedWrite()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("Notepad.text");
    // Longer than one chunk of the copy, so that the bytes go in several pieces.
    QByteArray old;
    // Numbered lines make every region different, so a piece copied twice, skipped or out of order
    // changes the result.
    for (int i = 0; old.size() < 3 * 1024 * 1024; ++i)
        old += QByteArray::number(i) + "\r\n";
    TestFiles::writeBytes(name, old);
    // The bytes from 1500000 up to but not including 1500007 are replaced: seven old bytes give
    // way to the three of "new", and the result is four bytes shorter.
    const qint64 head = 1500000;
    const qint64 tail = 1500007;

    WholeFile::PendingWrite changed(name);
    // The size given is one byte more than the file has, so an error must come back and the file
    // must keep its bytes.
    QCOMPARE(changed.writeSpliced(name, old.size() + 1, head, "new", tail).isEmpty(), false);
    QCOMPARE(TestFiles::readBytes(name), old);

    // The source is also the target: the old content has to remain readable until the copy is
    // complete, and the result is checked only after commit.
    WholeFile::PendingWrite file(name);
    QCOMPARE(file.writeSpliced(name, old.size(), head, "new", tail), QString());
    QCOMPARE(file.commit(), QString());
    QCOMPARE(TestFiles::readBytes(name), old.first(head) + "new" + old.sliced(tail));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Notepad.text"});
}

// A shared notebook: its owner, group and mode stay what they were after a save.
void TestWholeFile::replacedFileKeepsModeOwnerAndGroup()
{
#ifdef Q_OS_LINUX
    // An ordinary user may not give a file away to another owner, so the preparation itself needs
    // root.
    if (::geteuid() != 0)
        QSKIP("giving the file another owner and group needs root");
    QTemporaryDir dir;
    const QString path = dir.filePath("Notepad.text");
    TestFiles::writeBytes(path, "old\r\n");
    const QByteArray name = QFile::encodeName(path);
    // Owner and group get different numbers, neither of them root's, so a mix-up or a file newly
    // made by root would be noticed.
    QCOMPARE(::chown(name.constData(), 4243, 4242), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);

    QCOMPARE(WriteWholeFile(path, "new\r\n"), QString());
    QCOMPARE(TestFiles::readBytes(path), QByteArray("new\r\n"));
    TestFiles::verifyOwnerAndMode(path, 0640, 4243, 4242);
#else
    QSKIP("owners and groups of the POSIX kind");
#endif
}

// A link made on purpose leads the write to its file; a link that leads nowhere, or to
// what is not a regular file, is never written through.
void TestWholeFile::symbolicLinks_data()
{
    // Names what stands at the end of the link. Except for the extra link of the "link" row, every
    // row uses the same path, "file" in the other directory.
    QTest::addColumn<QString>("leadsTo");
    QTest::addColumn<bool>("written");

    QTest::newRow("to a file elsewhere") << "file" << true;
    QTest::newRow("to a link to a file") << "link" << true;
    QTest::newRow("to no file") << "missing" << false;
    QTest::newRow("to a directory") << "directory" << false;
    QTest::newRow("to a pipe") << "pipe" << false;
}

void TestWholeFile::symbolicLinks()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, leadsTo);
    QFETCH(bool, written);

    QTemporaryDir notebook;
    QTemporaryDir elsewhere;
    const QString file = elsewhere.filePath("file");
    const QString link = notebook.filePath("Notepad.text");
    if (leadsTo == "file" || leadsTo == "link")
        TestFiles::writeBytes(file, "outside\n");
    if (leadsTo == "directory")
        QVERIFY(QDir(elsewhere.path()).mkdir("file"));
    // Nothing reads from this pipe, so a plain blocking open for writing would hang the test
    // instead of failing.
    if (leadsTo == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    // Two links in a row: Notepad.text leads to "link", which leads to "file". The write has to
    // follow both.
    if (leadsTo == "link") {
        QVERIFY(QFile::link(file, elsewhere.filePath("link")));
        QVERIFY(QFile::link(elsewhere.filePath("link"), link));
    } else {
        QVERIFY(QFile::link(file, link));
    }
    // QDir::System is needed to list pipes and links that lead nowhere; without it those rows
    // would compare incomplete listings.
    const QStringList before =
        QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    const QString error = WriteWholeFile(link, "new\r\n");

    QCOMPARE(error.isEmpty(), written);
    // The link must still be a link; renaming a new file over it would have replaced it and left
    // the file it leads to unchanged.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System),
             before);
    QCOMPARE(QDir(notebook.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                             | QDir::NoDotAndDotDot),
             QStringList{"Notepad.text"});
    if (written) {
        QCOMPARE(TestFiles::readBytes(file), QByteArray("new\r\n"));
        return;
    }
    QVERIFY2(error.contains(QStringLiteral(u"symbolický odkaz")), qPrintable(error));
    // Each of these three checks applies to one row and holds trivially for the others. They show
    // that the write neither created the missing file nor replaced the directory or the pipe.
    QVERIFY(leadsTo != "missing" || !QFileInfo(file).exists());
    QVERIFY(leadsTo != "directory" || QFileInfo(file).isDir());
    QVERIFY(leadsTo != "pipe" || (statOf(file).st_mode & S_IFMT) == S_IFIFO);
#else
    QSKIP("symbolic links, pipes");
#endif
}

// The cause first, in the user's words; the system's text only as the details after it.
void TestWholeFile::causeIsToldInSlovak_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("cause");

    QTest::newRow("a directory in the way")
        << "directory" << QStringLiteral(u"na jeho mieste je adresár");
    QTest::newRow("read-only file system") << "read-only"
                                           << QStringLiteral(u"systém súborov je len na čítanie");
    QTest::newRow("no permission") << "permission" << QStringLiteral(u"chýba povolenie na zápis");
    QTest::newRow("file too big") << "too big" << QStringLiteral(u"súbor je príliš veľký");
}

void TestWholeFile::causeIsToldInSlovak()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, situation);
    QFETCH(QString, cause);
    // Only the directory row works without root; the others mount a file system or start a child
    // that changes its user or limits.
    if (::geteuid() != 0 && situation != "directory")
        QSKIP("a read-only mount and a user without rights need root");

    QTemporaryDir dir;
    // The user in the child must be able to enter the directory but not write into it, so that the
    // missing write permission is what fails. A temporary directory is otherwise closed to other
    // users.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString path = dir.filePath("Notepad.text");
    QString error;
    if (situation == "directory") {
        QVERIFY(QDir(dir.path()).mkdir("Notepad.text"));
        error = WriteWholeFile(path, Bytes);
    } else if (situation == "read-only") {
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        // The empty read-only file system covers the temporary directory, so even root cannot
        // create a file there.
        QVERIFY(::mount("tarn-ro", mountPoint.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0);
        // Runs at the end of this branch, before `dir` is destroyed, so the directory is no longer
        // a mount point when it is removed. MNT_DETACH lets the unmount succeed even while
        // something is in use.
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        error = WriteWholeFile(path, Bytes);
    } else if (situation == "permission") {
        // The group changes first, because after setuid the process no longer has the right to
        // change it. If either call fails, the child exits without a message and the check of the
        // cause below fails on the empty text.
        error = writeInChild(path, [] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
        });
    } else {
        error = writeInChild(path, [] {
            ::signal(SIGXFSZ, SIG_IGN);
            // The signal is ignored beforehand because its default action would kill the child;
            // now the write past 1000 bytes returns an error instead. The limit does not apply to
            // the pipe that carries the message.
            const struct rlimit limit = {1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    QVERIFY2(error.startsWith(cause), qPrintable(error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    // No partial file may remain. In the directory row the path does exist, but it is not a
    // regular file.
    QVERIFY(!QFileInfo(path).isFile());
#else
    QSKIP("the causes are made with Linux means");
#endif
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
