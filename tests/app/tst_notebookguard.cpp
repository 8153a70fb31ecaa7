/*
 * Opens main windows, and in two tests the program as a separate process, on one notebook in a
 * temporary folder, then checks who may write it and what becomes of changes made on the disk
 * meanwhile. The folder starts empty, so a window's start fills it with the default notebook, and
 * the expected bytes are mostly DefaultNotebook::text() plus what was typed. A test sets the
 * scripted answer before the question can come, then reads the recorded messages and questions and
 * the files, including the copies named after the version they hold.
 */
#include "app/mainform.h"
#include "app/panels/topicpanel.h"
#include "storage/defaultnotebook.h"
#include "storage/recoverycopy.h"
#include "storage/ui/editortext.h"
#include "storage/notebookguard.h"
#include "storage/ui/noticebar.h"
#include "storage/ui/notebookdocument.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttreeview.h"
#include "tests/testfiles.h"

#include "scripteddialogs.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using TestFiles::readBytes;
using TestFiles::writeBytes;

// One writer per notebook, and files changed on disk by someone else, through the real
// window and real files.
class TestNotebookGuard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void secondWindowIsReadOnly();
    void secondProgramOnTheFolderIsReadOnly();
    void lockOfACrashedProgramIsTakenOver();
    void lockFromAnotherComputerIsNamed();
    void changeOnDisk_data();
    void changeOnDisk();
    void changeBeforeSaveIsSettledFirst();
    void ownSavesAreNotAChange();
    void sameBytesWrittenAgainAreNoChange();
    void changeWhileTypingTakesNoKeys();
    void questionGivenWayToANoticeIsAskedAgain();
    void secondWindowsTreeIsReadOnly();

private:
    // The window keeps the pointer, so the dialogs must be declared before the window that uses
    // them.
    std::unique_ptr<MainForm> startWindow(ScriptedDialogs *dialogs);
    static void typeAtEnd(MainForm *form, const QString &text);
    // Names of the text files of copies with this label. The .tree file of the pair is not listed,
    // so one copy counts as one.
    static QStringList copies(const QString &label);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
};

// No notebook file is written here: the first window or program started in the folder makes them.
// Tests that need another answer than the default set it after this.
void TestNotebookGuard::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = ScriptedDialogs();
}

// The windows are locals of the tests and are gone by now, so nothing uses the folder when it is
// removed.
void TestNotebookGuard::cleanup()
{
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

std::unique_ptr<MainForm> TestNotebookGuard::startWindow(ScriptedDialogs *dialogs)
{
    auto form = std::make_unique<MainForm>(dialogs);
    form->show();
    form->activateWindow();
    // A warning and not QVERIFY, which returns without a value and cannot stand in a function that
    // gives one back.
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the window did not become active");
    return form;
}

// Types at the end of the notebook (its free note pad) with real keys.
void TestNotebookGuard::typeAtEnd(MainForm *form, const QString &text)
{
    // Ctrl+End first, since the window may start with the caret in a section that takes no typing.
    // The keys are sent straight to the editor, so this works in a window that was never shown
    // too.
    QTest::keyClick(form->memText(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(form->memText(), text);
}

QStringList TestNotebookGuard::copies(const QString &label)
{
    // The star stands for whatever follows the label in the name, which differs from copy to copy.
    return QDir().entryList({QStringLiteral("Notepad (%1 *).text").arg(label)}, QDir::Files);
}

void TestNotebookGuard::secondWindowIsReadOnly()
{
    auto first = startWindow(&m_dialogs);
    QVERIFY(m_dialogs.messages.isEmpty());
    // Its own dialogs, so that the messages of the two windows are counted apart.
    ScriptedDialogs secondDialogs;
    auto second = startWindow(&secondDialogs);
    QCOMPARE(secondDialogs.messages.size(), 1);
    QVERIFY(secondDialogs.messages.first().contains(QDir::toNativeSeparators(m_dir->path())));
    QCOMPARE(second->windowTitle(), QStringLiteral(u"Tarn - Notepad (len na čítanie)"));
    QCOMPARE(first->windowTitle(), QStringLiteral("Tarn - Notepad"));

    // Typing does nothing in the second window, and it writes no notebook file.
    const QString shown = second->editorText();
    typeAtEnd(second.get(), QStringLiteral("second"));
    QCOMPARE(second->editorText(), shown);
    QTest::keyClick(second->memText(), Qt::Key_S, Qt::ControlModifier);
    // One message came at the start and the other from Ctrl+S: a save that cannot be done is told,
    // not passed over.
    QCOMPARE(secondDialogs.messages.size(), 2);
    // Another name does not help: the back-up is refused as well, and no file appears.
    QVERIFY(!second->NotebookSave(QStringLiteral("Notepad_BackUp")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("Notepad_BackUp.text")));

    // A change it still holds (a tree edit) goes to a copy when it closes.
    second->editorState().Notebook->setModified();
    QVERIFY(second->close());
    const QStringList kept = copies(QStringLiteral("zmeny z okna"));
    QCOMPARE(kept.size(), 1);
    // Only the modified mark was set and no text was changed, so the copy holds the default text.
    QCOMPARE(readBytes(kept.first()), DefaultNotebook::text());
    second.reset();

    typeAtEnd(first.get(), QStringLiteral("first"));
    QVERIFY(first->close());
    // The second window's refused typing and its copy left the notebook alone; the first window
    // still owns it and saves on closing.
    QCOMPARE(readBytes("Notepad.text"), DefaultNotebook::text() + "first");
    QVERIFY(m_dialogs.questions.isEmpty());
}

// The same rule between two processes: the program holds the notebook, and the window of this test
// comes second.
void TestNotebookGuard::secondProgramOnTheFolderIsReadOnly()
{
    QProcess program;
    program.setWorkingDirectory(m_dir->path());
    // The offscreen platform lets the program run without a display.
    program.start(QStringLiteral(TARN_PROGRAM), {QStringLiteral("-platform"),
                                                 QStringLiteral("offscreen")});
    const QString lock = NotebookGuard::LockFileName(QStringLiteral("Notepad"));
    // The tree file is taken as the sign that the program has made its notebook. Starting a
    // process can be slow, hence the 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QStringLiteral("Notepad.tree")), 20000);
    QVERIFY(QFileInfo::exists(lock));
    // Gives the program time to finish its first writes, so that the text read next is a steady
    // one to compare with at the end.
    QTest::qWait(200);
    const QByteArray text = readBytes("Notepad.text");

    auto window = startWindow(&m_dialogs);
    QCOMPARE(m_dialogs.messages.size(), 1);
    typeAtEnd(window.get(), QStringLiteral("ignored"));
    QVERIFY(window->close());
    QCOMPARE(readBytes("Notepad.text"), text);

    // Reached when the checks above hold; after a failed one the destructor of QProcess ends the
    // program.
    program.kill();
    program.waitForFinished();
}

void TestNotebookGuard::lockOfACrashedProgramIsTakenOver()
{
    QProcess program;
    program.setWorkingDirectory(m_dir->path());
    program.start(QStringLiteral(TARN_PROGRAM), {QStringLiteral("-platform"),
                                                 QStringLiteral("offscreen")});
    const QString lock = NotebookGuard::LockFileName(QStringLiteral("Notepad"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock) && QFileInfo::exists("Notepad.tree"),
                             20000);
    program.kill(); // no chance to remove its lock
    // The process must be really gone before the window starts, or its lock would still count as
    // held.
    program.waitForFinished();
    // Proves that the case is the intended one: the lock file is still there, with no program
    // behind it.
    QVERIFY(QFileInfo::exists(lock));

    auto window = startWindow(&m_dialogs);
    // The takeover is silent, and the edit saved below shows that the window may write.
    QVERIFY(m_dialogs.messages.isEmpty());
    typeAtEnd(window.get(), QStringLiteral("mine"));
    QVERIFY(window->close());
    QCOMPARE(readBytes("Notepad.text"), DefaultNotebook::text() + "mine");
}

void TestNotebookGuard::lockFromAnotherComputerIsNamed()
{
    // Whether that program still runs cannot be known here: the lock holds.
    const QString lock = NotebookGuard::LockFileName(QStringLiteral("Notepad"));
    // Written before the window starts, so the window finds it as it would in a shared folder. The
    // last line is the computer's name, which the message has to repeat.
    writeBytes(lock, "4242\ntarn-notepad\nanother-computer\n");
    auto window = startWindow(&m_dialogs);
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().contains(QStringLiteral("another-computer")));
    QVERIFY(m_dialogs.messages.first().contains(lock));
    QVERIFY(!window->NotebookSave(QStringLiteral("Notepad")));
    QVERIFY(window->close());
    // A window that did not get the lock must not remove or rewrite it on closing.
    QCOMPARE(readBytes(lock), QByteArray("4242\ntarn-notepad\nanother-computer\n"));
}

// Each row changes one file of the pair. Yes reloads it, No keeps the window's version, and
// closing the dialog counts as keeping, so that no answer loses nothing.
void TestNotebookGuard::changeOnDisk_data()
{
    QTest::addColumn<QString>("changedFile");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("backedUp"); // the edits were saved as the back-up only

    const Answer yes = Answer::Yes;
    const Answer no = Answer::No;
    QTest::newRow("text, no edits, reload") << "Notepad.text" << false << yes << false;
    QTest::newRow("text, no edits, keep the window's") << "Notepad.text" << false << no << false;
    QTest::newRow("text, edits, reload") << "Notepad.text" << true << yes << false;
    QTest::newRow("text, edits, keep the edits") << "Notepad.text" << true << no << false;
    QTest::newRow("text, edits in the back-up, reload") << "Notepad.text" << true << yes << true;
    QTest::newRow("tree, edits, reload") << "Notepad.tree" << true << yes << false;
    QTest::newRow("tree, no edits, dialog closed")
        << "Notepad.tree" << false << Answer::Dismissed << false;
}

// The version that loses goes to a copy: the window's edits on a reload, the disk's file
// otherwise. A reload without edits loses nothing and makes no copy.
void TestNotebookGuard::changeOnDisk()
{
    QFETCH(QString, changedFile);
    QFETCH(bool, edits);
    QFETCH(Answer, answer);

    m_dialogs.answer = answer;
    auto window = startWindow(&m_dialogs);
    const QByteArray windowText = DefaultNotebook::text() + (edits ? "typed" : "");
    if (edits)
        typeAtEnd(window.get(), QStringLiteral("typed"));
    QFETCH(bool, backedUp);
    // A back-up save does not settle the edits for the notebook itself, so this row still expects
    // a copy of them.
    if (backedUp)
        QVERIFY(window->NotebookSave(QStringLiteral("Notepad_BackUp")));
    // Taken before the other program writes; the copy of the window's version must hold this tree.
    const QByteArray originalTree = readBytes("Notepad.tree");

    // Another program rewrites one file while the window is open.
    const QByteArray outside = changedFile.endsWith(".text")
                                   ? QByteArray("\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0"
                                                "0 From elsewhere\r\nsynced\r\n")
                                   : QByteArray("Elsewhere:#\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0"
                                                "0\r\n");
    const QByteArray originalChanged = readBytes(changedFile);
    writeBytes(changedFile, outside);
    // Nobody touches the window here: the question must come by itself, from the files being
    // watched.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.questions.size(), 1, 5000);
    QCOMPARE(m_dialogs.questions.first(), QStringLiteral(u"Znovu načítať z disku"));

    const bool reload = answer == Answer::Yes;
    const QStringList diskCopies = copies(QStringLiteral("verzia z disku"));
    const QStringList windowCopies = copies(QStringLiteral("zmeny z okna"));
    if (reload) {
        QVERIFY(diskCopies.isEmpty());
        // For the row with edits and a reload this is 1, for the one without edits 0.
        QCOMPARE(windowCopies.size(), edits ? 1 : 0);
        if (edits) {
            QCOMPARE(readBytes(windowCopies.first()), windowText);
            QString tree = windowCopies.first();
            // The two files of a copy differ only in the extension, so the tree's name follows
            // from the text's.
            tree.replace(".text", ".tree");
            QCOMPARE(readBytes(tree), originalTree);
        }
    } else {
        QVERIFY(windowCopies.isEmpty());
        QCOMPARE(diskCopies.size(), 1);
        QString copy = diskCopies.first();
        if (changedFile.endsWith(".tree"))
            copy.replace(".text", ".tree");
        QCOMPARE(readBytes(copy), outside);
    }
    // One message for each copy made. Only a reload without edits passes in silence: "text, no
    // edits, reload" gives 0, "text, edits, reload" gives 1.
    QCOMPARE(m_dialogs.messages.size(), reload && !edits ? 0 : 1);

    // The window now holds the version chosen, and closing writes exactly that.
    QVERIFY(window->close());
    // The answer holds: closing does not ask about the same change again.
    QCOMPARE(m_dialogs.questions.size(), 1);
    if (reload) {
        QCOMPARE(readBytes(changedFile), outside);
    } else {
        // With the text kept, closing writes the window's text over the outside one. With the tree
        // kept, the file gets back the bytes it had before the change.
        QCOMPARE(readBytes(changedFile),
                 changedFile.endsWith(".text") ? windowText : originalChanged);
    }
}

void TestNotebookGuard::changeBeforeSaveIsSettledFirst()
{
    // The window is not active, so only the save itself can notice the change.
    m_dialogs.answer = Answer::No;
    auto window = std::make_unique<MainForm>(&m_dialogs);
    typeAtEnd(window.get(), QStringLiteral("typed"));
    writeBytes("Notepad.text", "outside\r\n");

    // The save asks first, puts the disk's version into a copy and then still does its own work,
    // so it returns true.
    QVERIFY(window->NotebookSave(QStringLiteral("Notepad")));
    QCOMPARE(m_dialogs.questions.size(), 1);
    const QStringList kept = copies(QStringLiteral("verzia z disku"));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(readBytes(kept.first()), QByteArray("outside\r\n"));
    QCOMPARE(readBytes("Notepad.text"), DefaultNotebook::text() + "typed");
}

// Each round offers two occasions for a false alarm: the watcher after the save and the window
// being activated.
void TestNotebookGuard::ownSavesAreNotAChange()
{
    auto window = startWindow(&m_dialogs);
    for (const char *typed : {"one", "two", "three"}) {
        typeAtEnd(window.get(), QLatin1String(typed));
        QTest::keyClick(window->memText(), Qt::Key_S, Qt::ControlModifier);
        window->activateWindow();
        QTest::qWait(400); // longer than the watcher waits for writers to finish
    }
    QVERIFY(m_dialogs.questions.isEmpty());
    QVERIFY(m_dialogs.messages.isEmpty());
    const QByteArray saved = readBytes("Notepad.text");
    QCOMPARE(saved, DefaultNotebook::text() + "onetwothree");

    // The back-up, reloading and the save on close keep their ways and are no outside
    // change either.
    QVERIFY(window->NotebookSave(QStringLiteral("Notepad_BackUp")));
    // Both files must agree, since nothing was typed between the two saves.
    QCOMPARE(readBytes("Notepad_BackUp.text"), saved);
    window->mmiReloadClick();
    QCOMPARE(m_dialogs.questions.size(), 1); // the reload's own question
    QVERIFY(window->NotebookSave(QStringLiteral("Notepad")));
    // Read again after the reload and the save, as the closing below is compared with this state
    // and not with the earlier one.
    const QByteArray resaved = readBytes("Notepad.text");
    window->activateWindow();
    QTest::qWait(400);
    QVERIFY(window->close());
    // Still the one question of the reload: neither the save after it nor the close added another.
    QCOMPARE(m_dialogs.questions.size(), 1);
    QVERIFY(m_dialogs.messages.isEmpty());
    QCOMPARE(readBytes("Notepad.text"), resaved);
}

// A synchronising tool writes the files again with the bytes they hold: nothing to ask.
void TestNotebookGuard::sameBytesWrittenAgainAreNoChange()
{
    // The window is not active, so the save is what looks at the files.
    m_dialogs.answer = Answer::No;
    auto window = std::make_unique<MainForm>(&m_dialogs);
    typeAtEnd(window.get(), QStringLiteral("typed"));
    // Moves the file's time on by the given seconds, so that it surely differs from the one the
    // window knows, however coarse the clock of the file system.
    const auto rewrite = [](const char *name, const QByteArray &bytes, int seconds) {
        writeBytes(name, bytes);
        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(seconds),
                                 QFileDevice::FileModificationTime));
    };
    // The disk still holds the default text, as "typed" is so far only in the window. The time
    // changes and the bytes do not.
    rewrite("Notepad.text", readBytes("Notepad.text"), 5);
    rewrite("Notepad.tree", readBytes("Notepad.tree"), 5);

    QVERIFY(window->NotebookSave(QStringLiteral("Notepad")));
    QVERIFY(m_dialogs.questions.isEmpty());
    QVERIFY(m_dialogs.messages.isEmpty());
    QVERIFY(copies(QStringLiteral("verzia z disku")).isEmpty());
    QCOMPARE(readBytes("Notepad.text"), DefaultNotebook::text() + "typed");

    // Other bytes after that are a change again.
    rewrite("Notepad.text", "outside\r\n", 10);
    // The time is now 10 seconds ahead, not 5, and the bytes differ too, so having passed over the
    // earlier rewrite must not hide this one.
    QVERIFY(window->NotebookSave(QStringLiteral("Notepad")));
    QCOMPARE(m_dialogs.questions.size(), 1);
    QCOMPARE(copies(QStringLiteral("verzia z disku")).size(), 1);
}

// Another program changes the notebook while the user types: the notice waits in the
// window and takes no key; the reload the user then chooses puts the caret back.
void TestNotebookGuard::changeWhileTypingTakesNoKeys()
{
    // The question now stays open in the window's notice bar until a button is clicked, where the
    // other tests get the scripted answer at once.
    m_dialogs.inWindow = true;
    auto window = startWindow(&m_dialogs);
    QPlainTextEdit *editor = window->memText();
    typeAtEnd(window.get(), QStringLiteral("before "));
    // The line has to be longer than what is typed, so that the caret's place still exists after
    // the reload.
    const QByteArray outside =
        DefaultNotebook::text() + "written elsewhere, a line longer than the one typed\r\n";
    writeBytes("Notepad.text", outside);
    NoticeBar *bar = window->pnlTopic()->pnlNotice();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
    QCOMPARE(m_dialogs.questions, QStringList{QStringLiteral(u"Znovu načítať z disku")});

    // Space, Enter and letters go on into the text; the bar stays.
    QTest::keyClicks(editor, QStringLiteral("one two"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("three "));
    QVERIFY(window->editorText().endsWith(QStringLiteral("before one two\nthree ")));
    QVERIFY(bar->isVisible());
    // Showing the notice must not take the focus away, or the next keys would press its button.
    QVERIFY(editor->hasFocus());

    // Three characters back from the end, after "thr" of "three ": 18 characters past the default
    // text, which is inside the outside line.
    const int caret = editor->textCursor().position() - 3;
    QTextCursor place = editor->textCursor();
    place.setPosition(caret);
    editor->setTextCursor(place);
    QTest::mouseClick(bar->firstButton(), Qt::LeftButton);
    QVERIFY(!bar->isVisible());
    // The window's text begins with a read-only part that is not in the file, so it is cut off
    // before the comparison. The line ends are \n in the window and \r\n on the disk.
    QCOMPARE(window->editorText().mid(window->readOnlyPrefix().size()),
             QString::fromUtf8(outside).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const QStringList kept = copies(QStringLiteral("zmeny z okna"));
    QCOMPARE(kept.size(), 1);
    // The copy holds the typing done after the notice came as well, with Enter written as \r\n.
    QCOMPARE(readBytes(kept.first()), DefaultNotebook::text() + "before one two\r\nthree ");

    // The caret is where it was, in the view, and typing goes on there.
    QCOMPARE(editor->textCursor().position(), caret);
    // Reloading replaces the text, so the right position alone would not show that the view
    // followed the caret.
    QVERIFY(editor->viewport()->rect().intersects(editor->cursorRect()));
    QTest::keyClicks(editor, QStringLiteral("after"));
    QCOMPARE(window->editorText().mid(caret, 5), QStringLiteral("after"));
}

// A notice that takes the bar (the recovery copy cannot be written) before the question
// about a change was answered: the question comes back when the window is next active.
void TestNotebookGuard::questionGivenWayToANoticeIsAskedAgain()
{
    m_dialogs.inWindow = true;
    auto window = startWindow(&m_dialogs);
    window->recoveryCopy()->setDelay(20);
    // A folder under the name of the recovery file makes writing that file fail, whatever rights
    // the user has.
    QVERIFY(QDir().mkdir("Notepad_Recovery.text"));
    writeBytes("Notepad.text", "outside\r\n");
    NoticeBar *bar = window->pnlTopic()->pnlNotice();
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 5000);
    // The key starts the recovery copy after its short delay; its failure then takes over the bar
    // from the open question.
    typeAtEnd(window.get(), QStringLiteral("x"));
    QTRY_VERIFY(bar->label()->text().contains(QStringLiteral("Notepad_Recovery.text")));
    QTest::mouseClick(bar->firstButton(), Qt::LeftButton);
    QVERIFY(!bar->isVisible());

    // The window is active already, so another one must take its place before it can become active
    // anew.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(bar->label()->text().contains(QStringLiteral(u"zmenil iný program")));
    // The first time and the repeat. The question was never answered, so the file on the disk is
    // still the outside one.
    QCOMPARE(m_dialogs.questions.size(), 2);
    QCOMPARE(readBytes("Notepad.text"), QByteArray("outside\r\n"));
}

// A tree item deleted or renamed in the read-only window would be dropped at its close:
// the tree refuses, as the text does.
void TestNotebookGuard::secondWindowsTreeIsReadOnly()
{
    auto first = startWindow(&m_dialogs);
    ScriptedDialogs secondDialogs;
    auto second = startWindow(&secondDialogs);
    QCOMPARE(secondDialogs.messages.size(), 1);
    const int nodes = second->tvCntData().nodeCount();
    const QModelIndex last = second->tvCntData().indexAt(nodes - 1);
    // It must be a leaf: a node with children is refused in any window, which would prove nothing
    // here.
    QCOMPARE(second->tvCntData().rowCount(last), 0);

    second->tvCntText()->setFocus();
    second->tvCntText()->setCurrentIndex(last);
    QTest::keyClick(second->tvCntText(), Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(second->tvCntData().nodeCount(), nodes);
    // The first message was the one at the start; the second says why the key did nothing.
    QCOMPARE(secondDialogs.messages.size(), 2);
    QVERIFY(secondDialogs.messages.last().contains(QStringLiteral(u"len na čítanie")));
    QTest::keyClick(second->tvCntText(), Qt::Key_F2);
    // Renaming would open a line editor inside the tree, so its absence shows that F2 was refused.
    QVERIFY(!second->tvCntText()->findChild<QLineEdit *>());
    QVERIFY(second->close());
    // Refused edits do not mark the notebook as changed, so closing has nothing to rescue into a
    // copy.
    QVERIFY(copies(QStringLiteral("zmeny z okna")).isEmpty());

    // In the writing window the same keys delete the item.
    first->tvCntText()->setFocus();
    first->tvCntText()->setCurrentIndex(first->tvCntData().indexAt(nodes - 1));
    QTest::keyClick(first->tvCntText(), Qt::Key_Minus, Qt::KeypadModifier);
    // The counterpart to the refusal above: the key does delete this node, so it was the read-only
    // state that stopped it.
    QCOMPARE(first->tvCntData().nodeCount(), nodes - 1);
}

QTEST_MAIN(TestNotebookGuard)
#include "tst_notebookguard.moc"
