// The real program as the desktop sees it: on a private X server its windows carry
// exactly their own titles, the class its desktop entry names and its icon at every
// size; with no display at all a folder it cannot use is reported, not crashed on.
// The X server cases are skipped where Xvfb, xdotool or xprop is not installed.
#include "tests/testfiles.h"
#include "tests/xdisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestDesktopWindow : public QObject
{
    Q_OBJECT

private slots:
    void windowsAsTheDesktopSeesThem();
    void unusableFolderWithoutDisplay_data();
    void unusableFolderWithoutDisplay();

private:
    QByteArray onDisplay(const QString &tool, const QStringList &arguments) const;
    QStringList visibleWindows(qint64 pid) const;
    QString property(const QString &window, const char *name) const;

    std::unique_ptr<XDisplay> m_display;
};

QByteArray TestDesktopWindow::onDisplay(const QString &tool, const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display->name());
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

QStringList TestDesktopWindow::visibleWindows(qint64 pid) const
{
    const QByteArray found =
        onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"),
                                              QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--pid"), QString::number(pid)});
    return QString::fromLatin1(found).split(u'\n', Qt::SkipEmptyParts);
}

QString TestDesktopWindow::property(const QString &window, const char *name) const
{
    return QString::fromUtf8(onDisplay(QStringLiteral("xprop"),
                                       {QStringLiteral("-id"), window,
                                        QLatin1String(name)}))
        .trimmed();
}

void TestDesktopWindow::windowsAsTheDesktopSeesThem()
{
    for (const char *tool : {"Xvfb", "xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    // The class the desktop entry expects the window to carry.
    const QString entry =
        QString::fromUtf8(TestFiles::readBytes(QStringLiteral(TARN_DESKTOP_ENTRY)));
    const QRegularExpressionMatch wmClass =
        QRegularExpression(QStringLiteral("\nStartupWMClass=([^\n]+)\n")).match(entry);
    QVERIFY2(wmClass.hasMatch(), qPrintable(entry));

    QTemporaryDir folder;
    QProcess program;
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    // A program that could not reach the display just made is started again on a new one.
    QStringList windows;
    for (int attempt = 0; attempt < 3 && windows.isEmpty(); ++attempt) {
        m_display = std::make_unique<XDisplay>();
        QVERIFY(m_display->start());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display->name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder.path());
        program.start(QStringLiteral(TARN_PROGRAM), {folder.path()});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!(windows = visibleWindows(program.processId())).isEmpty()
                                     || program.state() == QProcess::NotRunning,
                                 30000);
        if (windows.isEmpty()) {
            qWarning("the program ended before its window showed (exit code %d): %s",
                     program.exitCode(), program.readAllStandardError().constData());
        }
    }
    QCOMPARE(windows.size(), 1);
    const QString window = windows.first();
    // The window is shown before the notebook is in it; the load's progress may be in the
    // title first ("načítava sa 0 %").
    QTRY_COMPARE_WITH_TIMEOUT(property(window, "_NET_WM_NAME"),
                              QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Tarn - Notepad\""),
                              30000);
    const QString classes = property(window, "WM_CLASS");
    QVERIFY2(classes.contains(u'"' + wmClass.captured(1) + u'"'), qPrintable(classes));
    // The window hands X11 its icon at the sizes a window list draws (the toolkit sends
    // no larger ones).
    const QString icon = property(window, "_NET_WM_ICON");
    for (const int size : {16, 22, 24, 32, 48, 64, 128}) {
        QVERIFY2(icon.contains(QStringLiteral("Icon (%1 x %1)").arg(size)),
                 qPrintable(QString::number(size)));
    }

    // A dialog is titled with its own caption only.
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                          window});
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+n")});
    QString dialog;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const QString &shown : visibleWindows(program.processId())) {
                if (shown != window)
                    dialog = shown;
            }
            return !dialog.isEmpty();
        }(),
        20000);
    QCOMPARE(property(dialog, "_NET_WM_NAME"),
             QStringLiteral(u"_NET_WM_NAME(UTF8_STRING) = \"Nová poznámka\""));
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(program.processId()).size(), 1, 20000);

    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
}

void TestDesktopWindow::unusableFolderWithoutDisplay_data()
{
    QTest::addColumn<QString>("below"); // the folder given, below the test's folder

    QTest::newRow("a file") << QStringLiteral("file");
    QTest::newRow("a folder under a file") << QStringLiteral("file/notes");
}

void TestDesktopWindow::unusableFolderWithoutDisplay()
{
    QFETCH(QString, below);
    QTemporaryDir work;
    TestFiles::writeBytes(work.filePath(QStringLiteral("file")), "kept");
    const QString folder = work.filePath(below);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TARN_PROGRAM), {folder});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QByteArray errors = program.readAllStandardError();
    // The program's own message naming the folder, and nothing from the toolkit.
    QVERIFY2(errors.contains(QDir::toNativeSeparators(folder).toLocal8Bit()), errors.constData());
    QCOMPARE(errors.count('\n'), 1);
    QCOMPARE(TestFiles::readBytes(work.filePath(QStringLiteral("file"))), QByteArray("kept"));
}

QTEST_GUILESS_MAIN(TestDesktopWindow)
#include "tst_desktopwindow.moc"
