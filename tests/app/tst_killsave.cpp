// The real program, saving a large notebook at the end of its session (SIGTERM), killed
// with SIGKILL at random moments: each time "Notepad.text" and "Notepad.tree" are each
// the old or the new version, byte for byte, and once the next start has looked, both
// are old or both are new. TARN_KILL_ROUNDS and TARN_KILL_MB set the budget
// (scripts/killtest runs a long one). And killed at the worst moment, between the
// replacing of the tree file and of the text file, found by following its system calls.
#include "notebookgenerator.h"
#include "storage/paircommit.h"
#include "storage/wholefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "tests/testfiles.h"

#include <csignal>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using TestFiles::processState;
using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {

int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

#ifdef Q_OS_LINUX
// The file name a rename of process `pid`, stopped at the entry of system call `info`,
// gives its file; "" for any other call.
QByteArray renamedTo(pid_t pid, const __ptrace_syscall_info &info)
{
    quint64 address = 0;
#ifdef SYS_rename
    if (info.entry.nr == SYS_rename)
        address = info.entry.args[1];
#endif
    if (info.entry.nr == SYS_renameat || info.entry.nr == SYS_renameat2)
        address = info.entry.args[3];
    if (address == 0)
        return {};
    QFile memory(QStringLiteral("/proc/%1/mem").arg(pid));
    if (!memory.open(QIODevice::ReadOnly) || !memory.seek(qint64(address)))
        return {};
    const QByteArray bytes = memory.read(4096);
    const qsizetype end = bytes.indexOf('\0');
    const QByteArray path = end >= 0 ? bytes.left(end) : bytes;
    return path.mid(path.lastIndexOf('/') + 1);
}
#endif

} // namespace

class TestKillSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedSaveLeavesOldOrNewFiles();
    void killedBetweenTheRenames();

private:
    // Starts the program in `dir` and waits until its window is up and idle.
    bool startProgram(QProcess &program, const QString &dir);

    QByteArray m_oldText;
    QByteArray m_oldTree;
    QByteArray m_newText;
    QByteArray m_newTree;
};

void TestKillSave::initTestCase()
{
#ifndef Q_OS_LINUX
    QSKIP("needs signals and /proc");
#endif
    // LF line breaks: the save writes the CR LF form, so old and new differ in every line.
    const int megabytes = fromEnvironment("TARN_KILL_MB", 8);
    m_newText = NotebookGenerator::text(megabytes * NotebookGenerator::OneMB, 11);
    m_newTree = NotebookGenerator::tree(2000, 11);
    m_oldText = QByteArray(m_newText).replace("\r\n", "\n");
    m_oldTree = QByteArray(m_newTree).replace("\r\n", "\n");
}

bool TestKillSave::startProgram(QProcess &program, const QString &dir)
{
    program.setWorkingDirectory(dir);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TARN_PROGRAM), {"-platform", "offscreen"});
    if (!program.waitForStarted())
        return false;
    QElapsedTimer waited;
    waited.start();
    int idle = 0;
    while (idle < 3 && waited.elapsed() < 60000) {
        QThread::msleep(30);
        idle = processState(program.processId()) == 'S' ? idle + 1 : 0;
    }
    return idle == 3;
}

void TestKillSave::killedSaveLeavesOldOrNewFiles()
{
    const int rounds = fromEnvironment("TARN_KILL_ROUNDS", 12);
    QTemporaryDir dir;
    const QString text = dir.filePath("Notepad.text");
    const QString tree = dir.filePath("Notepad.tree");

    // How long a whole save takes, from the signal to the end of the program.
    writeBytes(text, m_oldText);
    writeBytes(tree, m_oldTree);
    QProcess program;
    QVERIFY(startProgram(program, dir.path()));
    QElapsedTimer saving;
    saving.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(60000));
    const qint64 saveTime = std::max<qint64>(saving.elapsed(), 1);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(readBytes(text), m_newText);
    QCOMPARE(readBytes(tree), m_newTree);

    QRandomGenerator random(20261215);
    int oldPairs = 0;
    int newPairs = 0;
    int mixedPairs = 0;
    int finishedByStart = 0; // saves cut short within their commit, finished at the start
    for (int round = 0; round < rounds; ++round) {
        writeBytes(text, m_oldText);
        writeBytes(tree, m_oldTree);
        QProcess victim;
        QVERIFY(startProgram(victim, dir.path()));
        const int delay = random.bounded(int(saveTime * 6 / 5) + 1);
        ::kill(pid_t(victim.processId()), SIGTERM);
        QThread::msleep(delay);
        ::kill(pid_t(victim.processId()), SIGKILL);
        QVERIFY(victim.waitForFinished(10000));

        for (const QString &name : {text, tree}) {
            const QByteArray now = readBytes(name);
            QVERIFY2(now == m_oldText || now == m_newText || now == m_oldTree
                         || now == m_newTree,
                     qPrintable(QStringLiteral("round %1: %2 is neither version")
                                    .arg(round).arg(name)));
        }
        // What the next start does first: a save cut short is finished.
        if (!PairCommit::FinishInterrupted(dir.path()).isEmpty())
            ++finishedByStart;
        const QByteArray textNow = readBytes(text);
        const QByteArray treeNow = readBytes(tree);
        const bool textOld = textNow == m_oldText;
        const bool treeOld = treeNow == m_oldTree;
        QVERIFY2(textOld || textNow == m_newText,
                 qPrintable(QStringLiteral("round %1: the text file is neither version").arg(round)));
        QVERIFY2(treeOld || treeNow == m_newTree,
                 qPrintable(QStringLiteral("round %1: the tree file is neither version").arg(round)));
        (textOld && treeOld ? oldPairs : !textOld && !treeOld ? newPairs : mixedPairs)++;
        // Nothing of the killed save is left behind.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QVERIFY2(!WholeFile::IsTemporaryName(name) && !name.endsWith(".commit"),
                     qPrintable(QStringLiteral("round %1: %2 left").arg(round).arg(name)));
        }
    }
    qInfo("%d kills during a %lld ms save of %lld bytes: %d old pairs, %d new pairs "
          "(%d of them finished by the next start), %d mixed pairs; no file was ever "
          "anything but its old or its new version",
          rounds, saveTime, qint64(m_newText.size()), oldPairs, newPairs, finishedByStart,
          mixedPairs);
    QCOMPARE(mixedPairs, 0);
}

// The save is followed system call by system call; the moment it is about to replace the
// text file, the tree file already replaced, it is killed. The next start finds both
// files new.
void TestKillSave::killedBetweenTheRenames()
{
#ifdef Q_OS_LINUX
    QTemporaryDir dir;
    const QString text = dir.filePath("Notepad.text");
    const QString tree = dir.filePath("Notepad.tree");
    writeBytes(text, m_oldText);
    writeBytes(tree, m_oldTree);

    const QByteArray program = TARN_PROGRAM;
    const QByteArray folder = QFile::encodeName(dir.path());
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.constData()) == 0) {
            ::execl(program.constData(), program.constData(), "-platform", "offscreen",
                    static_cast<char *>(nullptr));
        }
        ::_exit(127);
    }
    QVERIFY(pid > 0);
    auto reap = qScopeGuard([pid] {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, __WALL);
    });
    QElapsedTimer waited;
    waited.start();
    for (int idle = 0; idle < 3 && waited.elapsed() < 60000;) {
        QThread::msleep(30);
        idle = processState(pid) == 'S' ? idle + 1 : 0;
    }
    QCOMPARE(processState(pid), 'S');

    // Only the user-interface thread, the one that saves, is followed.
    const auto word = [](long value) { return reinterpret_cast<void *>(value); };
    if (::ptrace(PTRACE_SEIZE, pid, nullptr, word(PTRACE_O_TRACESYSGOOD)) != 0)
        QSKIP("this system lets no process follow another one's system calls");
    QCOMPARE(::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr), 0L);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, __WALL), pid);
    ::kill(pid, SIGTERM);
    QCOMPARE(::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr), 0L);
    bool treeReplaced = false;
    bool killed = false;
    while (!killed && ::waitpid(pid, &status, __WALL) == pid && WIFSTOPPED(status)) {
        int deliver = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info = {};
            ::ptrace(PTRACE_GET_SYSCALL_INFO, pid, word(sizeof info), &info);
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                const QByteArray to = renamedTo(pid, info);
                treeReplaced = treeReplaced || to == "Notepad.tree";
                if (treeReplaced && to == "Notepad.text") {
                    ::kill(pid, SIGKILL);
                    killed = true;
                }
            }
        } else if (status >> 16 == 0) {
            deliver = WSTOPSIG(status); // a signal for the program: it goes on to it
        }
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, word(deliver));
    }
    QVERIFY2(killed, "the save never came to replace the text file after the tree file");
    reap.dismiss();
    ::waitpid(pid, nullptr, __WALL);
    QCOMPARE(readBytes(tree), m_newTree);

    // The next start, killed as soon as it is up: it saves nothing of its own.
    QProcess next;
    QVERIFY(startProgram(next, dir.path()));
    ::kill(pid_t(next.processId()), SIGKILL);
    QVERIFY(next.waitForFinished(10000));
    QCOMPARE(readBytes(tree), m_newTree);
    QVERIFY2(readBytes(text) == m_newText, "the old text file stands beside the new tree file");
#else
    QSKIP("follows system calls with ptrace");
#endif
}

QTEST_GUILESS_MAIN(TestKillSave)
#include "tst_killsave.moc"
