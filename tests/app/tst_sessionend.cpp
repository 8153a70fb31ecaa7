// The real program on a private X server, its session ended at bad moments: a signal or
// the display lost while a question is open, while a change made elsewhere waits, or
// while a large notebook is saved. Nothing the user had may be lost, and the program
// must end by itself. Skipped where no Xvfb or xwininfo is installed.
#include "notebookgenerator.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "tests/testfiles.h"
#include "tests/xdisplay.h"

#include <csignal>

using TestFiles::processState;
using TestFiles::readBytes;
using TestFiles::writeNotebookAndNewerCopy;
using TestFiles::writeBytes;

namespace {

const QByteArray HeaderPrefix = "\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0";

} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void unansweredRecoveryCopyIsKept_data();
    void unansweredRecoveryCopyIsKept();
    void changeMadeElsewhereIsKeptAtTheEnd_data();
    void changeMadeElsewhereIsKeptAtTheEnd();
    void largeNotebookIsSavedWhenTheDisplayIsLost();

private:
    // Starts the program on the display in the test's folder and waits for its window.
    bool startProgram();
    // Waits until the program's event loop waits.
    bool waitIdle();
    // Ends the session the way `how` names: a signal's name or "display lost".
    void endSession(const QString &how);
    // The program ended by itself within the time a save needs.
    bool endedCleanly(int milliseconds = 30000);
    static QStringList copies(const QString &label);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<XDisplay> m_display;
    std::unique_ptr<QProcess> m_program;
};

void TestSessionEnd::initTestCase()
{
#ifndef Q_OS_LINUX
    QSKIP("needs signals, /proc and an X server");
#endif
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()) {
        QSKIP("Xvfb and xwininfo are not installed");
    }
}

void TestSessionEnd::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_display = std::make_unique<XDisplay>();
    QVERIFY(m_display->start());
}

void TestSessionEnd::cleanup()
{
    if (m_program && m_program->state() != QProcess::NotRunning) {
        m_program->kill();
        m_program->waitForFinished(10000);
    }
    m_program.reset();
    m_display.reset();
    QDir::setCurrent(QDir::tempPath());
    m_dir.reset();
}

bool TestSessionEnd::startProgram()
{
    // A program that could not reach the display is started again on a new one; one built
    // with sanitizers on a loaded machine may take long to show its window.
    constexpr int Attempts = 3;
    constexpr int WindowWaitMs = 60000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        m_program = std::make_unique<QProcess>();
        m_program->setWorkingDirectory(m_dir->path());
        m_program->setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display->name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_program->setProcessEnvironment(environment);
        m_program->start(QStringLiteral(TARN_PROGRAM), {});
        if (!m_program->waitForStarted(10000))
            return false;
        // The wait between two looks also takes in the program's end: without an event
        // loop, a QProcess notices it only inside one of its waits.
        QElapsedTimer waited;
        waited.start();
        while (!m_display->shows(QStringLiteral("Tarn - Notepad"))) {
            if (m_program->waitForFinished(50) || m_program->state() == QProcess::NotRunning)
                break;
            if (waited.elapsed() > WindowWaitMs)
                return false;
        }
        if (m_program->state() != QProcess::NotRunning)
            return true;
        qWarning("the program ended before its window showed (exit code %d); starting it again "
                 "on a new display", m_program->exitCode());
        m_display = std::make_unique<XDisplay>();
        if (!m_display->start())
            return false;
    }
    return false;
}

bool TestSessionEnd::waitIdle()
{
    QElapsedTimer waited;
    waited.start();
    int idle = 0;
    while (idle < 5 && waited.elapsed() < 60000) {
        QThread::msleep(40);
        idle = processState(m_program->processId()) == 'S' ? idle + 1 : 0;
    }
    return idle == 5;
}

void TestSessionEnd::endSession(const QString &how)
{
    if (how == QLatin1String("display lost")) {
        m_display->stop();
        return;
    }
    const int number = how == QLatin1String("SIGTERM") ? SIGTERM
                       : how == QLatin1String("SIGHUP") ? SIGHUP
                                                        : SIGINT;
    ::kill(pid_t(m_program->processId()), number);
}

bool TestSessionEnd::endedCleanly(int milliseconds)
{
    if (!m_program->waitForFinished(milliseconds))
        return false;
    return m_program->exitStatus() == QProcess::NormalExit;
}

QStringList TestSessionEnd::copies(const QString &label)
{
    return QDir().entryList({QStringLiteral("Notepad (%1 *).text").arg(label)}, QDir::Files);
}

void TestSessionEnd::unansweredRecoveryCopyIsKept_data()
{
    QTest::addColumn<QString>("how");
    for (const char *how : {"SIGTERM", "SIGHUP", "SIGINT", "display lost"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// An earlier run left unsaved changes; the session ends while the program offers them.
void TestSessionEnd::unansweredRecoveryCopyIsKept()
{
    QFETCH(QString, how);
    const QByteArray text = HeaderPrefix + "0 Obsah\r\nsaved\r\n";
    const QByteArray tree = "Obsah:#0\r\n";
    const QByteArray copyText = HeaderPrefix + "0 Obsah\r\nsaved\r\nunsaved edit\r\n";
    const QByteArray copyTree = "Obsah:#0\r\n\tNew\r\n";
    writeNotebookAndNewerCopy(text, tree, copyText, copyTree);

    QVERIFY(startProgram());
    QTRY_VERIFY_WITH_TIMEOUT(m_display->shows(QStringLiteral("Obnovi")), 30000);
    endSession(how);
    QVERIFY(endedCleanly());

    // The question was never answered: the copy is where the next start offers it again.
    QCOMPARE(readBytes("Notepad_Recovery.text"), copyText);
    QCOMPARE(readBytes("Notepad_Recovery.tree"), copyTree);
    QCOMPARE(readBytes("Notepad.text"), text);
    QCOMPARE(readBytes("Notepad.tree"), tree);
}

void TestSessionEnd::changeMadeElsewhereIsKeptAtTheEnd_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("questionOpen"); // the save's question about the change is open
    const QString term = QStringLiteral("SIGTERM");
    const QString lost = QStringLiteral("display lost");
    QTest::newRow("SIGTERM, change waiting") << term << false;
    QTest::newRow("display lost, change waiting") << lost << false;
    QTest::newRow("SIGTERM, question open") << term << true;
    QTest::newRow("display lost, question open") << lost << true;
}

// Another program rewrites the notebook text; the session ends before the user settles
// it. Both versions stay, as the answer "Nie" keeps them: the window's in the notebook,
// the other in a copy.
void TestSessionEnd::changeMadeElsewhereIsKeptAtTheEnd()
{
    QFETCH(QString, how);
    QFETCH(bool, questionOpen);
    if (questionOpen && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    const QByteArray text = HeaderPrefix + "0 Obsah\r\nthe window's text\r\n";
    const QByteArray tree = "Obsah:#0\r\n";
    writeBytes("Notepad.text", text);
    writeBytes("Notepad.tree", tree);
    QVERIFY(startProgram());
    QVERIFY(waitIdle());

    const QByteArray outside = HeaderPrefix + "0 Obsah\r\nwritten elsewhere\r\n";
    writeBytes("Notepad.text", outside);
    if (questionOpen) {
        // Ctrl+S settles the change first: its question opens.
        QProcess keys;
        keys.setProgram(QStringLiteral("xdotool"));
        keys.setArguments({QStringLiteral("search"), QStringLiteral("--name"),
                           QStringLiteral("^Tarn - Notepad$"), QStringLiteral("windowfocus"),
                           QStringLiteral("--sync"), QStringLiteral("key"),
                           QStringLiteral("ctrl+s")});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display->name());
        keys.setProcessEnvironment(environment);
        keys.start();
        QVERIFY(keys.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(m_display->shows(QStringLiteral("Znovu na")), 10000);
    } else {
        QVERIFY(waitIdle());
    }
    endSession(how);
    QVERIFY(endedCleanly());

    QCOMPARE(readBytes("Notepad.text"), text);
    const QStringList kept = copies(QStringLiteral("verzia z disku"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readBytes(kept.first()), outside);
}

// The display goes away: the end's save of a large notebook runs without painting and
// without the wait cursor, and writes the notebook.
void TestSessionEnd::largeNotebookIsSavedWhenTheDisplayIsLost()
{
    // LF line breaks: the save writes the CR LF form, so the end's save writes every line.
    const QByteArray text = NotebookGenerator::text(10 * NotebookGenerator::OneMB, 7);
    const QByteArray tree = NotebookGenerator::tree(500, 7);
    writeBytes("Notepad.text", QByteArray(text).replace("\r\n", "\n"));
    writeBytes("Notepad.tree", tree);
    QVERIFY(startProgram());
    QVERIFY(waitIdle());
    endSession(QStringLiteral("display lost"));
    QVERIFY(endedCleanly(120000));
    QVERIFY(readBytes("Notepad.text") == text);
    QVERIFY(readBytes("Notepad.tree") == tree);
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_sessionend.moc"
