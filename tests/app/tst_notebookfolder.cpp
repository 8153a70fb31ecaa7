// A notebook folder as it may come from elsewhere: files that are links out of it, a
// notebook only its owner may read, a shared one, and a save the system refuses. Each
// through the window: started in the folder, edited, saved by its keys, and the files
// read back.
#include "app/mainform.h"
#include "storage/defaultnotebook.h"
#include "storage/recoverycopy.h"
#include "tree/contentmodel.h"

#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "tests/testfiles.h"

#include <memory>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {

const auto OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
// The permission bits of the owner, the group and the others.
constexpr int ModeBits = 0x7077;

int modeOf(const QString &name)
{
    return int(QFile::permissions(name)) & ModeBits;
}

} // namespace

class TestNotebookFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filesOutsideTheFolderAreToldOnce_data();
    void filesOutsideTheFolderAreToldOnce();
    void noFileIsMadeThroughALinkToNothing_data();
    void noFileIsMadeThroughALinkToNothing();
    void copiesAreAsPrivateAsTheNotebook();
    void saveKeepsModeOwnerAndGroup();
    void refusedSaveIsToldInSlovak();

private:
    void start();
    void typeAtEnd(const QString &typed);
    void typeAndSave(const QString &typed);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainForm> m_form;
};

void TestNotebookFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = ScriptedDialogs();
    writeBytes("Notepad.bmp", DefaultNotebook::icon());
    writeBytes("ReadMe.txt", DefaultNotebook::readMe());
}

void TestNotebookFolder::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
    m_elsewhere.reset();
}

void TestNotebookFolder::start()
{
    m_form = std::make_unique<MainForm>(&m_dialogs);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestNotebookFolder::typeAtEnd(const QString &typed)
{
    QPlainTextEdit *editor = m_form->memText();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, typed);
}

void TestNotebookFolder::typeAndSave(const QString &typed)
{
    typeAtEnd(typed);
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
}

// Links the user made on purpose are followed: the text is read from where they lead and
// saved there, the links stay links. The user is told once, at the start, when they lead
// out of the folder; a link within it is no news.
void TestNotebookFolder::filesOutsideTheFolderAreToldOnce_data()
{
    QTest::addColumn<bool>("outside");
    QTest::newRow("out of the folder") << true;
    QTest::newRow("into a folder within") << false;
}

void TestNotebookFolder::filesOutsideTheFolderAreToldOnce()
{
    QFETCH(bool, outside);
    const QString folder = outside ? m_elsewhere->path() : QDir().absoluteFilePath("data");
    QVERIFY(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("poznamky.text");
    const QByteArray mine = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A01 Moje\r\nmine\r\n").toUtf8();
    writeBytes(target, mine);
    writeBytes("Notepad.tree", "Mine\r\n");
    QVERIFY(QFile::link(target, "Notepad.text"));

    start();
    const QStringList told = m_dialogs.messages;
    if (outside) {
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral(u"mimo jeho priečinka")),
                 qPrintable(told.first()));
        QVERIFY2(told.first().contains("Notepad.text"), qPrintable(told.first()));
        QVERIFY2(told.first().contains(QDir::toNativeSeparators(QFileInfo(target)
                                                                     .canonicalFilePath())),
                 qPrintable(told.first()));
    } else {
        QCOMPARE(told, QStringList());
    }

    typeAndSave("more");
    m_form->hide();
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(m_dialogs.messages, told);
    QVERIFY(QFileInfo("Notepad.text").isSymLink());
    QCOMPARE(readBytes(target), mine + "more");
}

// A link to a file that does not exist never makes one: not at the start, where the
// missing files are written from the built-in notebook, and not at a save. The user is
// told why.
void TestNotebookFolder::noFileIsMadeThroughALinkToNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("text") << "Notepad.text";
    QTest::newRow("tree") << "Notepad.tree";
    QTest::newRow("description") << "ReadMe.txt";
    QTest::newRow("icon") << "Notepad.bmp";
}

void TestNotebookFolder::noFileIsMadeThroughALinkToNothing()
{
    QFETCH(QString, name);
    writeBytes("Notepad.text", DefaultNotebook::text());
    writeBytes("Notepad.tree", DefaultNotebook::tree());
    QVERIFY(QFile::remove(name));
    const QString nowhere = m_elsewhere->filePath("missing");
    QVERIFY(QFile::link(nowhere, name));

    start();
    QVERIFY(!m_dialogs.messages.isEmpty());
    QVERIFY2(m_dialogs.messages.first().contains(name), qPrintable(m_dialogs.messages.first()));
    QVERIFY2(m_dialogs.messages.first().contains(QStringLiteral(u"symbolický odkaz")),
             qPrintable(m_dialogs.messages.first()));
    QVERIFY(!QFileInfo::exists(nowhere));

    m_dialogs.messages.clear();
    typeAndSave("x");
    QVERIFY(!QFileInfo::exists(nowhere));
    QVERIFY(QFileInfo(name).isSymLink());
    if (name.startsWith("Notepad.t")) {
        QCOMPARE(m_dialogs.messages.size(), 1);
        QVERIFY2(m_dialogs.messages.first().contains(QStringLiteral(u"symbolický odkaz")),
                 qPrintable(m_dialogs.messages.first()));
    }
}

// A notebook only its owner may read keeps everything made of it as private: the back-up
// pair, the recovery copy, the copy of a version changed on the disk.
void TestNotebookFolder::copiesAreAsPrivateAsTheNotebook()
{
    writeBytes("Notepad.text", DefaultNotebook::text());
    writeBytes("Notepad.tree", DefaultNotebook::tree());
    QVERIFY(QFile::setPermissions("Notepad.text", OwnerOnly));
    QVERIFY(QFile::setPermissions("Notepad.tree", OwnerOnly));
    const int notebookMode = modeOf("Notepad.text");

    start();
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QFileInfo("Notepad_BackUp.text").isFile());
    QCOMPARE(modeOf("Notepad_BackUp.text"), notebookMode);
    QCOMPARE(modeOf("Notepad_BackUp.tree"), notebookMode);

    m_form->recoveryCopy()->setDelay(20);
    typeAtEnd("abc");
    QTRY_VERIFY(QFileInfo("Notepad_Recovery.text").isFile());
    QCOMPARE(modeOf("Notepad_Recovery.text"), notebookMode);
    QCOMPARE(modeOf("Notepad_Recovery.tree"), notebookMode);

    // Another program writes the notebook; the window keeps its own version and the one
    // from the disk goes into a copy.
    QTest::qWait(20);
    writeBytes("Notepad.text", "from elsewhere\r\n");
    m_dialogs.answer = Answer::No;
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    const QStringList copies = QDir().entryList({"Notepad (verzia z disku *).text"});
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readBytes(copies.first()), QByteArray("from elsewhere\r\n"));
    QCOMPARE(modeOf(copies.first()), notebookMode);
    QCOMPARE(modeOf(QString(copies.first()).replace(".text", ".tree")), notebookMode);
}

// A shared notebook stays shared: a save keeps its owner, its group and its mode.
void TestNotebookFolder::saveKeepsModeOwnerAndGroup()
{
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        QSKIP("giving the notebook another owner and group needs root");
    writeBytes("Notepad.text", DefaultNotebook::text());
    writeBytes("Notepad.tree", DefaultNotebook::tree());
    for (const char *name : {"Notepad.text", "Notepad.tree"}) {
        QCOMPARE(::chown(name, 4243, 4242), 0);
        QCOMPARE(::chmod(name, 0660), 0);
    }
    start();
    m_form->tvCntData().removeNode(m_form->tvCntData().indexAt(1));
    typeAndSave("more");
    QVERIFY(readBytes("Notepad.text").endsWith("more"));
    QVERIFY(readBytes("Notepad.tree") != DefaultNotebook::tree());
    for (const char *name : {"Notepad.text", "Notepad.tree"}) {
        TestFiles::verifyOwnerAndMode(name, 0660, 4243, 4242);
        if (QTest::currentTestFailed())
            return;
    }
#else
    QSKIP("owners and groups of the POSIX kind");
#endif
}

// The message says the cause in Slovak; the system's own words follow only as details.
void TestNotebookFolder::refusedSaveIsToldInSlovak()
{
    writeBytes("Notepad.text", DefaultNotebook::text());
    writeBytes("Notepad.tree", DefaultNotebook::tree());
    start();
    QVERIFY(QFile::remove("Notepad.tree"));
    QVERIFY(QDir().mkdir("Notepad.tree"));
    typeAndSave("more");
    QCOMPARE(m_dialogs.messages.size(), 1);
    const QString message = m_dialogs.messages.first();
    const QString told =
        QStringLiteral(u"Zápis do súboru Notepad.tree zlyhal: na jeho mieste je adresár");
    QVERIFY2(message.startsWith(told), qPrintable(message));
    QVERIFY2(!message.contains("Cannot"), qPrintable(message));
    QCOMPARE(readBytes("Notepad.text"), DefaultNotebook::text());
}

QTEST_MAIN(TestNotebookFolder)
#include "tst_notebookfolder.moc"
