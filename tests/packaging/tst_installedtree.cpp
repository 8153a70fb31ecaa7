/*
 * Installs the built program into a temporary prefix once, then judges that tree from the outside:
 * the binary is run as a child process, and its exit code, output and written files are compared
 * with what is expected. The initial install fills the prefix that the later tests read, so a
 * failure there stops the rest. Short-lived commands go through one helper that collects output
 * and exit code, while tests that need an open window start it offscreen, poll for an effect and
 * then kill it. The desktop entry, the metainfo and the Debian package are handed to external
 * tools, and a missing tool skips the test instead of failing it.
 */
#include "storage/defaultnotebook.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The program as a user gets it: installed into a prefix (or packaged), started from
// there, its desktop files checked by the desktop's own validators.
class TestInstalledTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsVersionAndHelpWithoutAWindow();
    void unknownOptionIsRefused();
    void worksInTheFolderGiven();
    void folderThatCannotBeMadeIsReported();
    void desktopEntryIsValid();
    void metainfoIsValid();
    void debianPackage();

private:
    QString program() const { return m_prefix.filePath(QStringLiteral("bin/tarn-notepad")); }
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }
    // Runs a command to its end; its standard output, or fails the test.
    // Starts the installed program's window, without a display.
    void startWindow(QProcess &process, const QStringList &arguments) const;
    static QByteArray run(const QString &command, const QStringList &arguments,
                          const QString &workingDirectory = {}, int *exitCode = nullptr);

    // Shared by the tests and filled by initTestCase(). The folder is deleted with the test
    // object, so nothing of the install stays behind.
    QTemporaryDir m_prefix;
    // The base name of the desktop entry, the metainfo and the icons alike. Renaming one of those
    // installed files means changing this and the Icon= line together.
    const QString m_appId = QStringLiteral("sk.tarn.Notepad");
};

// The exitCode pointer selects how failure is told. With it, the caller judges the code and gets
// standard error appended to standard output; without it, a crash or non-zero code is only logged
// and standard output alone is returned. If the command cannot start or runs past two minutes, the
// result is empty and *exitCode is left untouched, so callers must preset it to a value their
// check rejects.
QByteArray TestInstalledTree::run(const QString &command, const QStringList &arguments,
                                  const QString &workingDirectory, int *exitCode)
{
    QProcess process;
    // An empty folder lets the child inherit the test's own working directory.
    process.setWorkingDirectory(workingDirectory);
    process.start(command, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Reaps the killed child before the QProcess is destroyed at the end of the function.
        process.waitForFinished();
        qWarning() << command << arguments << "did not finish";
        return {};
    }
    const QByteArray errors = process.readAllStandardError();
    if (exitCode)
        *exitCode = process.exitCode();
    else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning().noquote() << command << arguments.join(u' ') << "failed:\n" << errors;
    return process.readAllStandardOutput() + (exitCode ? errors : QByteArray());
}

// Returns right after the launch, without waiting. The caller owns the process and must poll for
// what it expects, then kill it, because a window does not close by itself.
void TestInstalledTree::startWindow(QProcess &process, const QStringList &arguments) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform plugin lets the widgets run on a machine with no display. It is set
    // for the child only.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(program(), arguments);
}

void TestInstalledTree::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // Preset to -1 so that a timeout in run(), which leaves the variable alone, fails the check
    // for 0.
    int exitCode = -1;
    const QByteArray output =
        run(QStringLiteral(TARN_CMAKE), {QStringLiteral("--install"), QStringLiteral(TARN_BUILD_DIR),
                                         QStringLiteral("--prefix"), m_prefix.path()},
            {}, &exitCode);
    QVERIFY2(exitCode == 0, output.constData());
    QVERIFY(QFileInfo(program()).isExecutable());
}

void TestInstalledTree::printsVersionAndHelpWithoutAWindow()
{
    // No display at all: these must answer before the toolkit looks for one.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A platform set for the test run itself, such as offscreen, would hide a program that needs a
    // display to answer.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);

    process.start(program(), {QStringLiteral("--version")});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    // Compares the whole output, so an extra line on standard output fails as well as a wrong
    // version.
    QCOMPARE(process.readAllStandardOutput(),
             QByteArray("Tarn - Notepad " TARN_VERSION "\n"));

    // The same QProcess can be started again once it has finished, and it keeps the environment
    // without a display.
    process.start(program(), {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 0);
    // The output is decoded with the local encoding because the word searched for below has a
    // letter outside ASCII.
    const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
    QVERIFY2(help.contains(QStringLiteral("--version")) && help.contains(u"PRIEČINOK"),
             qPrintable(help));
}

void TestInstalledTree::unknownOptionIsRefused()
{
    QTemporaryDir work;
    // Preset to 0, which differs from the expected 2, so a command that never finished cannot
    // pass.
    int exitCode = 0;
    const QString output = QString::fromLocal8Bit(
        run(program(), {QStringLiteral("--bogus")}, work.path(), &exitCode));
    QCOMPARE(exitCode, 2);
    QVERIFY2(output.contains(QStringLiteral("--bogus")), qPrintable(output));
    // The program was started in this folder, so it being empty shows that the refusal came before
    // a notebook was written there.
    QVERIFY(QDir(work.path()).isEmpty());
}

void TestInstalledTree::worksInTheFolderGiven()
{
    QTemporaryDir work;
    QTemporaryDir notebooks;
    // Neither Tarn nor notes exists yet, so the program has to create both levels.
    const QString folder = notebooks.filePath(QStringLiteral("Tarn/notes"));
    QProcess process;
    process.setWorkingDirectory(work.path());
    startWindow(process, {folder});

    // The first start writes the notebook; once its last file is there the window is up.
    const QString tree = folder + QStringLiteral("/Notepad.tree");
    // Also ends when the process stops, so a crash at start fails at once on the next check
    // instead of using up the 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(tree) || process.state() == QProcess::NotRunning,
                             20000);
    QVERIFY2(process.state() == QProcess::Running, process.readAllStandardError().constData());
    // The file exists from the moment it is created, possibly still without its full contents, so
    // the comparison is repeated for up to 5 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(TestFiles::readBytes(tree), DefaultNotebook::tree(), 5000);
    process.kill();
    process.waitForFinished();

    // The tree is written last, so once it is complete these two can be compared without waiting.
    QCOMPARE(TestFiles::readBytes(folder + QStringLiteral("/Notepad.text")),
             DefaultNotebook::text());
    QCOMPARE(TestFiles::readBytes(folder + QStringLiteral("/Notepad.bmp")),
             DefaultNotebook::icon());
    // Nothing anywhere else: not where it was started, not beside the program.
    QVERIFY(QDir(work.path()).isEmpty());
    QCOMPARE(QDir(installed(QStringLiteral("bin"))).entryList(QDir::Files),
             QStringList{QStringLiteral("tarn-notepad")});
}

void TestInstalledTree::folderThatCannotBeMadeIsReported()
{
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("file"));
    TestFiles::writeBytes(file, "kept");
    // A folder below a regular file cannot be created by any user, root included, which removing
    // write permission would not guarantee.
    const QString folder = file + QStringLiteral("/notes");
    QProcess process;
    startWindow(process, {folder});
    // The message goes to the terminal, then into a message box that waits for the user.
    QByteArray errors;
    // Built with native separators and the local encoding so that the bytes can be found in what
    // the program prints.
    const QByteArray named = QDir::toNativeSeparators(folder).toLocal8Bit();
    // Each read drains the pipe, so the pieces are added up. A path split between two polls would
    // be missed if only the latest piece were searched.
    QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError()).contains(named)
                                 || process.state() == QProcess::NotRunning,
                             20000);
    process.kill();
    process.waitForFinished();
    // Picks up what arrived between the last poll and the end of the process, including the case
    // where it exited early.
    errors += process.readAllStandardError();
    QVERIFY2(errors.contains(named), errors.constData());
    // The file standing in the way must keep its contents and stay the only entry in the folder.
    QCOMPARE(TestFiles::readBytes(file), QByteArray("kept"));
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("file")});
}

void TestInstalledTree::desktopEntryIsValid()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    const QString entry = installed(QStringLiteral("share/applications/%1.desktop").arg(m_appId));
    int exitCode = -1;
    const QByteArray output = run(validator, {entry}, {}, &exitCode);
    // The output is searched too, so a line that speaks of an error fails the test even when the
    // exit code is 0.
    QVERIFY2(exitCode == 0 && !output.contains("error"), output.constData());

    const QString text = QString::fromUtf8(TestFiles::readBytes(entry));
    // The newlines on both sides make this match a whole line: "\nName=" is not satisfied by
    // GenericName=, for example. The Slovak comment below is matched by its key alone, so its
    // wording may change.
    QVERIFY(text.contains(QStringLiteral("\nName=Tarn - Notepad\n")));
    QVERIFY(text.contains(QStringLiteral("\nCategories=Office;TextEditor;\n")));
    QVERIFY(text.contains(QStringLiteral("\nComment[sk]=")));
    QVERIFY(text.contains(QStringLiteral("\nIcon=%1\n").arg(m_appId)));
    // Desktops use this key to tie a running window to its entry, so it has to agree with the
    // class the window reports.
    QVERIFY(text.contains(QStringLiteral("\nStartupWMClass=tarn-notepad\n")));
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // Both %1 marks take the same size, so 48 gives 48x48/apps/sk.tarn.Notepad.png.
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png")
                                        .arg(size)
                                        .arg(m_appId)));
        // A missing or unreadable picture loads as a null image, whose size differs from the
        // expected one, so the test stops here before pixels are read. For size 16 the pixels read
        // are (0, 15) in the bottom left corner and (8, 8) in the middle.
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn from the vector picture: transparent around the notebook, opaque on it.
        QCOMPARE(qAlpha(icon.pixel(0, size - 1)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
    const QByteArray scalable = TestFiles::readBytes(
        installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(m_appId)));
    QVERIFY(scalable.startsWith("<?xml") && scalable.contains("<svg"));
}

void TestInstalledTree::metainfoIsValid()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty())
        QSKIP("appstreamcli is not installed (package appstream)");
    int exitCode = -1;
    const QByteArray output = run(
        validator,
        {QStringLiteral("validate"), QStringLiteral("--no-net"),
         installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(m_appId))},
        {}, &exitCode);
    QVERIFY2(exitCode == 0, output.constData());
}

void TestInstalledTree::debianPackage()
{
    // cpack needs dpkg-shlibdeps and file to work out the library dependencies that are checked
    // further down, and dpkg-deb reads the finished package.
    for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps", "file"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    QTemporaryDir output;
    int exitCode = -1;
    // Run in the build folder, where cpack finds its configuration, while -B sends the package and
    // its working files to the temporary folder.
    const QByteArray log =
        run(QStringLiteral(TARN_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), output.path()},
            QStringLiteral(TARN_BUILD_DIR), &exitCode);
    QVERIFY2(exitCode == 0, log.constData());
    const QStringList packages = QDir(output.path()).entryList({QStringLiteral("*.deb")});
    QCOMPARE(packages.size(), 1);
    const QString package = output.filePath(packages.first());

    // No exit code is asked for here: if dpkg-deb fails, run() logs it and the listing lacks the
    // paths, which fails the loop below.
    const QByteArray contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), package});
    qInfo().noquote() << packages.first() << "holds:\n" << contents;
    for (const QString &path :
         {QStringLiteral("./usr/bin/tarn-notepad"),
          QStringLiteral("./usr/share/applications/%1.desktop").arg(m_appId),
          QStringLiteral("./usr/share/metainfo/%1.metainfo.xml").arg(m_appId),
          QStringLiteral("./usr/share/icons/hicolor/48x48/apps/%1.png").arg(m_appId),
          QStringLiteral("./usr/share/icons/hicolor/scalable/apps/%1.svg").arg(m_appId),
          QStringLiteral("./usr/share/man/man1/tarn-notepad.1.gz"),
          QStringLiteral("./usr/share/doc/tarn-notepad/copyright"),
          QStringLiteral("./usr/share/doc/tarn-notepad/changelog.gz")}) {
        // The listing ends each line with the path, so the added newline rules out a longer name
        // that merely starts the same way.
        QVERIFY2(contents.contains(path.toUtf8() + '\n'), qPrintable(path));
    }
    // Asked for several fields, dpkg-deb prints each as "Name: value", the form the checks below
    // rely on.
    const QByteArray fields = run(QStringLiteral("dpkg-deb"),
                                  {QStringLiteral("-f"), package, QStringLiteral("Package"),
                                   QStringLiteral("Version"), QStringLiteral("Depends")});
    QVERIFY2(fields.contains("Package: tarn-notepad\n"), fields.constData());
    QVERIFY2(fields.contains("Version: " TARN_VERSION "\n"), fields.constData());
    // Only the package name is searched for, since the version limit behind it depends on the
    // system that built the package.
    QVERIFY2(fields.contains("libqt6widgets6"), fields.constData());
    QVERIFY2(fields.contains("fonts-liberation2"), fields.constData());

    // Debian's own check of the package: no error.
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    // Comes last on purpose of order: the checks above have already run and could fail, even
    // though the test then counts as skipped.
    if (lintian.isEmpty())
        QSKIP("lintian is not installed");
    const QByteArray report =
        run(lintian, {QStringLiteral("--no-cfg"), package}, {}, &exitCode);
    qInfo().noquote() << "lintian:\n" << report;
    // Error lines start with "E: ". The first line of the report has no newline before it, hence
    // the second condition.
    QVERIFY2(!report.contains("\nE: ") && !report.startsWith("E: "), report.constData());
}

// A core application is enough, since windows open only in the child process and QImage needs no
// GUI application.
QTEST_GUILESS_MAIN(TestInstalledTree)
#include "tst_installedtree.moc"
