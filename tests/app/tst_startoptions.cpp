/*
 * Checks the StartOptions functions that turn command-line arguments into an action, expand a home
 * path, enter the notebook folder and tell whether a display is named. The _data functions fill
 * tables whose rows Qt Test feeds one by one to the test of the same name. The tests touch two
 * pieces of process-wide state, the current directory and the environment, and put both back so
 * that rows do not depend on their order.
 */
#include "app/startoptions.h"
#include "tests/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The command line: options, the notebook folder, entering it.
class TestStartOptions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed one, so a
    // test may change the current directory and return early.
    void cleanup() { QDir::setCurrent(m_start); }

    void parse_data();
    void parse();
    void expandHome_data();
    void expandHome();
    void entersFolderCreatingItWhenMissing();
    void folderThatCannotBeUsed_data();
    void folderThatCannotBeUsed();
    void displayNamed_data();
    void displayNamed();

private:
    // Taken when the test object is built, before a test can change the directory.
    const QString m_start = QDir::currentPath();
};

using StartOptions::Action;

void TestStartOptions::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("unknownOption");

    // A folder or unknown option left out becomes an empty string, and parse() compares it too, so
    // such a row demands that the field stays empty.
    const auto row = [](const char *name, const QStringList &arguments, Action action,
                        const QString &folder = {}, const QString &unknown = {}) {
        QTest::newRow(name) << arguments << int(action) << folder << unknown;
    };
    row("nothing: current directory", {}, Action::Run);
    row("one folder", {"notes"}, Action::Run, "notes");
    row("help", {"--help"}, Action::Help);
    row("short help", {"-h"}, Action::Help);
    row("version", {"--version"}, Action::Version);
    row("short version", {"-v"}, Action::Version);
    row("help wins over a folder and a bad option", {"x", "--bad", "--help"}, Action::Help);
    row("version wins over a bad option", {"--bad", "--version"}, Action::Version);
    row("unknown option", {"--bogus"}, Action::Error, {}, "--bogus");
    row("unknown short option", {"-q", "notes"}, Action::Error, {}, "-q");
    row("two folders", {"a", "b"}, Action::Error);
    row("empty folder name", {""}, Action::Error);
    // After "--" a leading dash no longer marks an option: "-odd" is a folder here, while "-q"
    // above is an error.
    row("folder after --", {"--", "-odd"}, Action::Run, "-odd");
    row("lone dash is a name", {"-"}, Action::Run, "-");
}

void TestStartOptions::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    const StartOptions::Parsed parsed = StartOptions::Parse(arguments);
    QCOMPARE(int(parsed.action), action);
    QTEST(parsed.folder, "folder");
    QTEST(parsed.unknownOption, "unknownOption");
    // An error text is present exactly when the action is Error. Two folders or an empty name give
    // one without naming an unknown option.
    QCOMPARE(parsed.error.isEmpty(), parsed.action != Action::Error);
    if (!parsed.unknownOption.isEmpty())
        QVERIFY(parsed.error.contains(parsed.unknownOption));
}

void TestStartOptions::expandHome_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath();
    QTest::newRow("home itself") << "~" << home;
    QTest::newRow("folder in home") << "~/Tarn" << home + "/Tarn";
    QTest::newRow("absolute") << "/srv/notes" << "/srv/notes";
    QTest::newRow("relative") << "notes" << "notes";
    QTest::newRow("tilde inside a name") << "a~/b" << "a~/b";
    QTest::newRow("another user's home is not guessed") << "~bob/x" << "~bob/x";
}

void TestStartOptions::expandHome()
{
    QFETCH(QString, given);
    QTEST(StartOptions::ExpandHome(given), "expected");
}

void TestStartOptions::entersFolderCreatingItWhenMissing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("new/notebook"));
    // An empty string means success. The parent "new" is missing as well, so two levels have to be
    // created.
    QCOMPARE(StartOptions::EnterNotebookFolder(folder), QString());
    QVERIFY(QFileInfo(folder).isDir());
    // canonicalPath() resolves symbolic links, which the path of the temporary folder may contain.
    QCOMPARE(QDir::current().canonicalPath(), QDir(folder).canonicalPath());

    // An existing folder is entered as it is.
    QDir::setCurrent(m_start);
    QCOMPARE(StartOptions::EnterNotebookFolder(dir.path()), QString());
    QCOMPARE(QDir::current().canonicalPath(), QDir(dir.path()).canonicalPath());
}

void TestStartOptions::folderThatCannotBeUsed_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("a file of that name") << "file";
    QTest::newRow("below a file") << "file/notebook";
}

void TestStartOptions::folderThatCannotBeUsed()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TestFiles::writeBytes(dir.filePath(QStringLiteral("file")), "kept");
    const QString folder = dir.filePath(relative);

    const QString error = StartOptions::EnterNotebookFolder(folder);
    QVERIFY(error.contains(QDir::toNativeSeparators(folder)));
    // A refused folder leaves the current directory as it was, and the file in the way keeps its
    // content.
    QCOMPARE(QDir::currentPath(), m_start);
    QCOMPARE(TestFiles::readBytes(dir.filePath(QStringLiteral("file"))), QByteArray("kept"));
}

void TestStartOptions::displayNamed_data()
{
    QTest::addColumn<QByteArray>("variable"); // set to a value; empty: none set
    QTest::addColumn<bool>("named");

    QTest::newRow("nothing") << QByteArray() << false;
    QTest::newRow("X11") << QByteArray("DISPLAY") << true;
    QTest::newRow("Wayland") << QByteArray("WAYLAND_DISPLAY") << true;
    QTest::newRow("a platform named") << QByteArray("QT_QPA_PLATFORM") << true;
}

void TestStartOptions::displayNamed()
{
    QFETCH(QByteArray, variable);
    QFETCH(bool, named);
    const QList<QByteArray> all = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    QList<QByteArray> saved;
    // Unset all three first, so that the desktop running the test cannot make the "nothing" row
    // true.
    for (const QByteArray &name : all) {
        saved << qgetenv(name.constData());
        qunsetenv(name.constData());
    }
    if (!variable.isEmpty())
        qputenv(variable.constData(), "x");
    const bool result = StartOptions::DisplayNamed();
    // Put the environment back before comparing, because a failing QCOMPARE returns at once.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (saved[i].isEmpty())
            qunsetenv(all[i].constData());
        else
            qputenv(all[i].constData(), saved[i]);
    }
    QCOMPARE(result, named);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
