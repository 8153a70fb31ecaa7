// The real program, saving a large notebook at the end of its session (SIGTERM), killed
// with SIGKILL at random moments: each time "Notepad.text" and "Notepad.tree" are each
// the old or the new version, byte for byte. TARN_KILL_ROUNDS and TARN_KILL_MB set the
// budget (scripts/killtest runs a long one).
#include "notebookgenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "tests/testfiles.h"

#include <csignal>

using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {

int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The process's state letter from /proc: 'R' while it loads, 'S' once its event loop
// waits.
char processState(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() ? line[close + 2] : '?';
}

} // namespace

class TestKillSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedSaveLeavesOldOrNewFiles();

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

        const QByteArray textNow = readBytes(text);
        const QByteArray treeNow = readBytes(tree);
        const bool textOld = textNow == m_oldText;
        const bool treeOld = treeNow == m_oldTree;
        QVERIFY2(textOld || textNow == m_newText,
                 qPrintable(QStringLiteral("round %1: the text file is neither version").arg(round)));
        QVERIFY2(treeOld || treeNow == m_newTree,
                 qPrintable(QStringLiteral("round %1: the tree file is neither version").arg(round)));
        (textOld && treeOld ? oldPairs : !textOld && !treeOld ? newPairs : mixedPairs)++;
        // What a killed save leaves behind is only its temporary files.
        for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            if (name.startsWith("Notepad.text.") || name.startsWith("Notepad.tree."))
                QFile::remove(dir.filePath(name));
        }
    }
    qInfo("%d kills during a %lld ms save of %lld bytes: %d old pairs, %d new pairs, "
          "%d mixed pairs; no file was ever anything but its old or its new version",
          rounds, saveTime, qint64(m_newText.size()), oldPairs, newPairs, mixedPairs);
}

QTEST_GUILESS_MAIN(TestKillSave)
#include "tst_killsave.moc"
