/*
 * Runs the real MainForm in an empty temporary directory and compares the files it leaves, byte
 * for byte, with what its window shows. A test usually writes its notebook files first, then calls
 * start(), which builds the form and so loads or creates the notebook, and showActive() where keys
 * or the mouse are needed. Questions and messages go to ScriptedDialogs, which gives prepared
 * answers and records what was said. The files are named without a path, so the current directory
 * set by init() decides which notebook is used. Resetting the form and calling start() again plays
 * the next start of the program.
 */
#include "app/frame/titlebar.h"
#include "app/frame/windowframe.h"
#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/panels/buttoncolumn.h"
#include "app/panels/topicpanel.h"
#include "app/panels/treecolumn.h"
#include "editing/ui/findpanel.h"
#include "storage/defaultnotebook.h"
#include "storage/recoverycopy.h"
#include "storage/ui/editortext.h"
#include "storage/textfile.h"
#include "storage/treefile.h"
#include "storage/ui/notebookdocument.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttreeview.h"

#include "scripteddialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>

#include "tests/testfiles.h"
#include <QToolButton>
#include <QTreeView>

#include <memory>

using TestFiles::readBytes;
using TestFiles::setWrittenAgo;
using TestFiles::writeBytes;
using TestFiles::writeNotebookAndNewerCopy;

namespace {

// Starts every section header in the test notebooks: the section sign and three no-break spaces,
// which are eight bytes in UTF-8.
const QString headerPrefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");



// Turns editor text into the form the files have. The argument is a copy, so replacing in place
// leaves the caller's text alone. It must hold bare LF only: a CR LF already in it would become CR
// CR LF.
QByteArray crlfUtf8(QString text)
{
    return text.replace("\n", "\r\n").toUtf8();
}

// The built-in notebook text as the editor holds it.
QString builtInText()
{
    // Read with the program's own decoder, so it can be compared directly with storedEditorText().
    return TextFile::DecodeText(DefaultNotebook::text()).text;
}

// Delivers one mouse event straight to `widget`, before returning. `pos` is in the widget's own
// coordinates, and the global position is worked out at the moment of the call, so it follows a
// window that has moved. `button` is the one that changed and is Qt::NoButton for a move;
// `buttons` are those held down after the event, so a release passes Qt::NoButton there.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// One window and one directory per test: init() and cleanup() run around every test and every data
// row, so nothing carries over from one to the next.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartWritesBuiltInNotebook();
    void startWithFilesPresentWritesNothing();
    void directoryCountsAsMissingFile_data();
    void directoryCountsAsMissingFile();
    void saveTwiceGivesIdenticalFiles();
    void saveWritesOnlyWhatDiffers_data();
    void saveWritesOnlyWhatDiffers();
    void savesAfterEditsWriteTheWholeText();
    void firstSaveAfterLoadWritesTheWholeText_data();
    void firstSaveAfterLoadWritesTheWholeText();
    void saveAsBackUpThenReloadFromBackUp();
    void reloadFromMissingBackUp();
    void lfOnlyFilesLoadAndSaveAsCrLf();
    void answerNoChangesNothing_data();
    void answerNoChangesNothing();
    void failedSaveLeavesOldFiles_data();
    void failedSaveLeavesOldFiles();
    void closeSavesWithoutAsking();
    void closeAfterFailedSaveLetsUserStay();
    void badTreeFileIsKeptSafe();
    void unreadableFilesAreNotOverwritten_data();
    void unreadableFilesAreNotOverwritten();
    void openAndCloseGiveTheSameBytes_data();
    void openAndCloseGiveTheSameBytes();
    void guessedFilesAreToldAndKept_data();
    void guessedFilesAreToldAndKept();
    void largeBinaryNotebookIsNotOpened();
    void recoveryCopyKeepsUnsavedChanges();
    void startUpOffersTheRecoveryCopy_data();
    void startUpOffersTheRecoveryCopy();
    void recoveryCopyIsWrittenWhileTypingGoesOn();
    void recoveryCopyThatCannotBeWrittenIsSaidOnce();
    void recoveryTextWithoutItsTreeIsNotOffered();
    void doubtfulRecoveryCopyIsShownAndReplacedNotebookKept_data();
    void doubtfulRecoveryCopyIsShownAndReplacedNotebookKept();

    void minimumWidth();
    void resizeByRightEdge();
    void maximizeByDoubleClickAndRestoreByDrag();
    void narrowTextAreaNarrowsNavigation();
    void wordWrapAndFont();
    void zoomLimits();
    void zoomActsOnTreeOnlyWithFocus();
    void fullScreenTwiceRestoresLayout();
    void menuButtonsOpenPopupAtSamePlace();
    void everyMenuEntryIsThere();

private:
    // Builds the form as a program start would, without showing it. Files are loaded or created by
    // the time it returns.
    void start();
    void showActive();
    // The editor holds the read-only prefix exactly once, in front.
    void verifyPrefixOnce();
    // The editor's text without the read-only prefix, which is the part that belongs in
    // "Notepad.text".
    QString storedEditorText() const;

    // Owns the notebook's directory on disk; resetting it deletes the directory with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    // Must outlive m_form, which is given its address. It is declared first and so destroyed last.
    // Assigning a fresh ScriptedDialogs clears the record and the answers but keeps the address.
    ScriptedDialogs m_dialogs;
    // Empty until start(). Tests that start twice reset it first.
    std::unique_ptr<MainForm> m_form;
};

// Makes a new empty directory the current one and forgets the answers scripted by the test before.
// The old directory is remembered first, because cleanup() has to return to it.
void TestMainForm::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = ScriptedDialogs();
}

void TestMainForm::cleanup()
{
    // The order matters: the form goes while its directory is still there and current, then the
    // process steps out, and only then is the directory deleted.
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestMainForm::start()
{
    // The new form is built before the old pointer is replaced. A test playing a second start
    // therefore calls m_form.reset() first, or two windows would share the notebook for a moment.
    m_form = std::make_unique<MainForm>(&m_dialogs);
}

// Needed before keys are sent to the form: shortcuts such as Ctrl+S are only matched in an active
// window, and the window system may activate it a little later.
void TestMainForm::showActive()
{
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestMainForm::verifyPrefixOnce()
{
    const QString text = DocumentText(m_form->memText()->document());
    const QString prefix = m_form->readOnlyPrefix();
    QVERIFY(!prefix.isEmpty());
    QVERIFY(text.startsWith(prefix));
    // The "Version" header comes from the prefix. A second one would mean that the prefix had been
    // saved into the notebook and loaded again, or put in front twice.
    QCOMPARE(text.count(headerPrefix + "Version"), 1);
}

QString TestMainForm::storedEditorText() const
{
    // Cuts by length alone and does not look at what it cuts; verifyPrefixOnce() is the check that
    // the prefix really stands there.
    return DocumentText(m_form->memText()->document()).mid(m_form->readOnlyPrefix().size());
}

// In an empty directory the start alone writes all four files, without a save and without a
// message. The window must then show exactly what was written: the same text behind the prefix and
// as many contents entries as the built-in tree has nodes.
void TestMainForm::firstStartWritesBuiltInNotebook()
{
    start();
    QCOMPARE(readBytes("Notepad.text"), DefaultNotebook::text());
    QCOMPARE(readBytes("Notepad.tree"), DefaultNotebook::tree());
    QCOMPARE(readBytes("Notepad.bmp"), DefaultNotebook::icon());
    QCOMPARE(QImage("Notepad.bmp").size(), QSize(48, 48));
    QCOMPARE(readBytes("ReadMe.txt"), DefaultNotebook::readMe());
    QVERIFY(m_dialogs.messages.isEmpty());

    verifyPrefixOnce();
    QCOMPARE(storedEditorText(), builtInText());
    const QStringList sections = m_form->cbTopicList().items;
    QVERIFY(sections.size() > 2);
    // The list covers the whole editor text, so the prefix's "Version" header comes first and the
    // notebook's section 0 only third.
    QCOMPARE(sections.at(0), headerPrefix + "Version");
    QVERIFY(sections.at(1).startsWith(headerPrefix + "License"));
    QVERIFY(sections.at(2).startsWith(headerPrefix + "0 "));
    QCOMPARE(m_form->contentCount(),
             int(TreeFile::ParseTree(DefaultNotebook::tree()).nodes.size()));
}

// Files that exist are left alone even when they are of no use as they stand, like the picture
// here. Only missing files may be created.
void TestMainForm::startWithFilesPresentWritesNothing()
{
    const QByteArray text = crlfUtf8(headerPrefix + "0 Mine\nbody\n");
    const QByteArray tree = crlfUtf8("Mine:#" + headerPrefix + "0\n");
    writeBytes("Notepad.text", text);
    writeBytes("Notepad.tree", tree);
    writeBytes("Notepad.bmp", "not really a picture");
    writeBytes("ReadMe.txt", "my own notes");
    const QDateTime written = QFileInfo("Notepad.text").lastModified();

    start();
    QCOMPARE(readBytes("Notepad.text"), text);
    QCOMPARE(readBytes("Notepad.tree"), tree);
    QCOMPARE(readBytes("Notepad.bmp"), QByteArray("not really a picture"));
    QCOMPARE(readBytes("ReadMe.txt"), QByteArray("my own notes"));
    // The bytes alone would not show a file rewritten with the same content; its time does.
    QCOMPARE(QFileInfo("Notepad.text").lastModified(), written);
    // Just the four files written above: no recovery copy, no kept ".bad" file, no temporary file
    // left behind.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 4);
    QCOMPARE(storedEditorText(), headerPrefix + "0 Mine\nbody\n");
    QCOMPARE(m_form->tvCntData().nodes().size(), 1);
}

void TestMainForm::directoryCountsAsMissingFile_data()
{
    QTest::addColumn<QString>("directory");
    QTest::newRow("text") << "Notepad.text";
    QTest::newRow("tree") << "Notepad.tree";
    QTest::newRow("icon") << "Notepad.bmp";
}

// A directory of the right name exists but is no file, so a plain test for existence would wrongly
// skip the built-in content. In each row one name is blocked and the rest of the start has to go
// on as usual.
void TestMainForm::directoryCountsAsMissingFile()
{
    QFETCH(QString, directory);
    QVERIFY(QDir().mkdir(directory));
    start();
    // The file is written from the built-in notebook, which the directory prevents:
    // the user is told, the other files are written, and the editor stays whole.
    QVERIFY(!m_dialogs.messages.isEmpty());
    QVERIFY(m_dialogs.messages.first().contains(directory));
    // The blocked name is passed over; the other two must have become regular files despite the
    // failure.
    for (const char *name : {"Notepad.text", "Notepad.tree", "Notepad.bmp"}) {
        if (name != directory)
            QVERIFY(QFileInfo(QString(name)).isFile());
    }
    verifyPrefixOnce();
    QCOMPARE(storedEditorText(), builtInText());
    QVERIFY(m_form->cbTopicList().items.size() > 2);
}

// Saves twice with no edit in between. If a save took in the prefix, added a line break at the end
// or changed the encoding, the second pair of files would differ from the first.
void TestMainForm::saveTwiceGivesIdenticalFiles()
{
    start();
    showActive();
    QTextCursor cursor = m_form->memText()->textCursor();
    cursor.movePosition(QTextCursor::End);
    // The accented letter takes two bytes in UTF-8, so a save in another encoding would show in
    // the comparison below.
    cursor.insertText(QStringLiteral(u"nov\u00FD riadok\n"));

    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    const QByteArray text = readBytes("Notepad.text");
    const QByteArray tree = readBytes("Notepad.tree");
    // The expected file is the built-in bytes with one line added at the end: everything before
    // the edit must come back unchanged.
    QCOMPARE(text, DefaultNotebook::text() + crlfUtf8(QStringLiteral(u"nov\u00FD riadok\n")));
    verifyPrefixOnce();

    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readBytes("Notepad.text"), text);
    QCOMPARE(readBytes("Notepad.tree"), tree);
    verifyPrefixOnce();
    QVERIFY(!m_form->editorState().Notebook->isModified());
    QVERIFY(m_dialogs.messages.isEmpty());
}

// `action` is what happens between load and save, and an empty one saves at once. The last two
// columns say which of the two files the save has to write; each row expects at most one.
void TestMainForm::saveWritesOnlyWhatDiffers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("tree");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("textWritten");
    QTest::addColumn<bool>("treeWritten");

    const QByteArray text = crlfUtf8(headerPrefix + "0 O programe\nabout\n" + headerPrefix
                                     + "2 Poznámky\nbody\n");
    const QByteArray tree = crlfUtf8("O programe:#" + headerPrefix + "0\n\tTipy:#" + headerPrefix
                                     + "0.1\nPoznámky:#" + headerPrefix + "2\n");
    QByteArray lfText = text;
    lfText.replace("\r\n", "\n");
    QByteArray lfTree = tree;
    lfTree.replace("\r\n", "\n");
    QByteArray codePageText = text;
    // 0xE8 is č in windows-1250. Followed by a plain "o" it is not valid UTF-8, so the file can
    // only be read by way of the code page and must be written back as UTF-8.
    codePageText.replace("about", "\xE8o");
    QByteArray spacedTree = tree;
    // One space in place of one TAB still loads as one level, but the save writes TABs, so the
    // file counts as different.
    spacedTree.replace("\t", " ");

    QTest::newRow("nothing differs") << text << tree << "" << false << false;
    QTest::newRow("letter typed") << text << tree << "type" << true << false;
    QTest::newRow("tree item deleted") << text << tree << "delete" << false << true;
    QTest::newRow("text file written since the load") << text << tree << "overwrite" << true
                                                       << false;
    QTest::newRow("text: LF line breaks") << lfText << tree << "" << true << false;
    QTest::newRow("text: lone CR") << QByteArray(text).replace("body\r\n", "body\r") << tree
                                   << "" << true << false;
    // Takes off the last CR LF. The load supplies the missing line break, so window and file
    // differ without any edit.
    QTest::newRow("text: no final line break") << text.chopped(2) << tree << "" << true
                                               << false;
    QTest::newRow("text: byte-order mark") << "\xEF\xBB\xBF" + text << tree << "" << true
                                           << false;
    QTest::newRow("text: code page") << codePageText << tree << "" << true << false;
    QTest::newRow("tree: LF line breaks") << text << lfTree << "" << false << true;
    QTest::newRow("tree: spaces for TABs") << text << spacedTree << "" << false << true;
}

// Files already holding what a save would write are left untouched; anything that
// differs, in the text, the tree, the encoding or the line breaks, is written, and the
// files then read back as the window shows them.
void TestMainForm::saveWritesOnlyWhatDiffers()
{
    // The save is judged by the time of each file, set far back before the load. Equal content
    // must leave that time alone, and different content must change it.
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, tree);
    QFETCH(QString, action);
    QFETCH(bool, textWritten);
    QFETCH(bool, treeWritten);

    // Fixes the fallback code page, so the row with 0xE8 reads the same on every system. It is set
    // back at the end of the test.
    TextFile::SetSystemCodePageForTesting("windows-1250");
    writeBytes("Notepad.text", text);
    writeBytes("Notepad.tree", tree);
    // An old time on both files shows any write.
    const QDateTime old(QDate(2001, 2, 3), QTime(4, 5, 6));
    // Must come after the files are written and before start(), so that a write during the load
    // would be noticed as well.
    for (const char *name : {"Notepad.text", "Notepad.tree"}) {
        QFile file(QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    start();
    showActive();
    // A code page or a spaced tree is told of at the load (and kept aside); the save
    // itself has nothing to say.
    m_dialogs.messages.clear();

    if (action == "type") {
        // Typed with real keys, so the edit takes the path a user's edit takes. The Return ends
        // the new line, as the files' form wants it.
        QTest::keyClick(m_form->memText(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(m_form->memText(), Qt::Key_X);
        QTest::keyClick(m_form->memText(), Qt::Key_Return);
    } else if (action == "delete") {
        // This `tree` is the view and hides the file bytes of the same name until the end of the
        // block. The notebook has three nodes over two levels; index 2 is the last of them, and
        // deleting it leaves two.
        ContentTreeView *tree = m_form->tvCntText();
        const QRect item = tree->visualRect(m_form->tvCntData().indexAt(2));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(tree->currentIndex(), m_form->tvCntData().indexAt(2));
        QTest::mouseClick(m_form->pnlCntBttn()->sbDelItem(), Qt::LeftButton);
        QCOMPARE(m_form->tvCntData().nodes().size(), 2);
    } else if (action == "overwrite") {
        // Another program changes the file after the load, keeping its length. Nothing was edited
        // in the window, so neither the modified mark nor the file size tells of it: the save has
        // to notice the new content and write the window's text over it.
        writeBytes("Notepad.text", QByteArray(text).replace("body", "BODY"));
    }

    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_dialogs.messages.isEmpty());
    QCOMPARE(QFileInfo("Notepad.text").lastModified() != old, textWritten);
    QCOMPARE(QFileInfo("Notepad.tree").lastModified() != old, treeWritten);
    if (!textWritten)
        QCOMPARE(readBytes("Notepad.text"), text);
    if (!treeWritten)
        QCOMPARE(readBytes("Notepad.tree"), tree);

    // Whatever was written is the window's content in the files' own form.
    QCOMPARE(readBytes("Notepad.text"), crlfUtf8(storedEditorText()));
    // Put together here by hand, one TAB per level and CR LF at each end, so the expected bytes do
    // not come from the serializer being tested.
    QByteArray shownTree;
    for (const TreeFile::Node &node : m_form->tvCntData().nodes())
        shownTree += QByteArray(node.level, '\t') + node.text.toUtf8() + "\r\n";
    QCOMPARE(readBytes("Notepad.tree"), shownTree);
    const QString shown = storedEditorText();
    // Reading the files back must give the text the window showed before.
    m_form->mmiReloadClick();
    QCOMPARE(storedEditorText(), shown);

    // A second save finds nothing to write.
    const QDateTime first = QFileInfo("Notepad.text").lastModified();
    // The first save must have left a file that compares equal to the window, whatever form it was
    // loaded in.
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(QFileInfo("Notepad.text").lastModified(), first);
    TextFile::SetSystemCodePageForTesting(QString());
}

// Saves after edits anywhere in the text (typed, deleted, undone, pasted over lines),
// one after another, each give the file the window's whole text, which reads back as it.
void TestMainForm::savesAfterEditsWriteTheWholeText()
{
    start();
    showActive();
    QPlainTextEdit *editor = m_form->memText();
    // The prefix does not change during a session, so its length is taken once.
    const int prefix = int(m_form->readOnlyPrefix().size());
    // A fixed seed repeats the same places and edits in every run. The round number goes into each
    // failure, so a failing round can be found again.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 40; ++round) {
        const QByteArray shownRound = QByteArray::number(round);
        QTextCursor cursor = editor->textCursor();
        // characterCount() includes the paragraph mark that Qt keeps at the end of a document,
        // which is no character of the text.
        const int length = editor->document()->characterCount() - 1;
        // Stays at least one character behind the prefix, so that the Backspace below cannot touch
        // read-only text. With a prefix of 10 and a length of 100, bounded(89) gives 0 to 88 and
        // the caret lands between 11 and 99.
        cursor.setPosition(prefix + 1 + random.bounded(length - prefix - 1));
        editor->setTextCursor(cursor);
        switch (random.bounded(6)) {
        case 0:
            QTest::keyClicks(editor, QStringLiteral("lad "));
            // keyClicks works with Latin-1 characters only, so č is sent as the text of a key
            // without a code.
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral(u"č"), {});
            break;
        case 1:
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(editor, Qt::Key_Backspace);
            QTest::keyClick(editor, Qt::Key_Delete);
            break;
        case 3:
            // A selection over a line break, replaced by a letter.
            for (int i = 0; i < 40; ++i)
                QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(editor, Qt::Key_Z);
            break;
        case 4:
            // Undo may take back an edit of an earlier round that is already in the file, so a
            // save cannot assume that text only changes where the caret is.
            QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            break;
        case 5:
            // Whole lines copied from here to the end of the text.
            QTest::keyClick(editor, Qt::Key_Home);
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
            QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(m_dialogs.messages.isEmpty(), shownRound.constData());
        QVERIFY2(readBytes("Notepad.text") == crlfUtf8(storedEditorText()), shownRound.constData());
        // Rounds 9, 19, 29 and 39 also load the file again. The rounds after them start from a
        // freshly loaded text instead of one saved many times.
        if (round % 10 == 9) {
            const QString shown = storedEditorText();
            m_form->mmiReloadClick();
            QVERIFY2(storedEditorText() == shown, shownRound.constData());
        }
    }
}

// `at` is the place of the caret as a fraction of the notebook text, 0 for its start and 1 for its
// end; `edit` names the branch of the test that makes the change.
void TestMainForm::firstSaveAfterLoadWritesTheWholeText_data()
{
    QTest::addColumn<double>("at");
    QTest::addColumn<QString>("edit");
    QTest::newRow("a letter in the middle") << 0.5 << "letter";
    QTest::newRow("a line break near the start") << 0.001 << "return";
    QTest::newRow("a soft break and a hard space at the end") << 1.0 << "soft";
    QTest::newRow("two lines joined") << 0.3 << "join";
    QTest::newRow("many lines replaced by a letter") << 0.4 << "replace";
    QTest::newRow("lines pasted") << 0.7 << "paste";
}

// The first save after a load takes the file's bytes around the edit (found from the
// places counted at the load, in a text long enough to have many) and must still give
// the file the window's whole text; so must the save after it.
void TestMainForm::firstSaveAfterLoadWritesTheWholeText()
{
    QFETCH(double, at);
    QFETCH(QString, edit);
    QString text;
    for (int line = 0; text.size() < 300000; ++line) {
        if (line % 97 == 0)
            text += headerPrefix + QString::number(line / 97 + 1) + QStringLiteral(" Kapitola\n");
        // Every line mixes characters of one, two and four bytes, and the emoji takes two units in
        // the editor. Editor positions and file offsets drift further apart with each line, so
        // mistaking one for the other would damage the file.
        text += QStringLiteral(u"Riadok %1: ďaleko za\u00A0riekou \U0001F600 stál most.\n").arg(line);
    }
    writeBytes("Notepad.text", TextFile::EncodeTextFile(text));
    writeBytes("Notepad.tree", crlfUtf8("Mine:#" + headerPrefix + "1\n"));
    start();
    showActive();
    QCOMPARE(storedEditorText(), text);
    m_dialogs.messages.clear();

    QPlainTextEdit *editor = m_form->memText();
    // Puts the caret near a fraction of the notebook text. With 1.0 it lands on the empty last
    // line, where there is nothing to step over, and so stays at the very end.
    const auto caretTo = [&](double fraction) {
        const int prefix = int(m_form->readOnlyPrefix().size());
        const int length = editor->document()->characterCount() - 1;
        QTextCursor cursor = editor->textCursor();
        // Two units into a line, as a click would put it: never inside a pair of units.
        cursor.setPosition(prefix + int(fraction * (length - prefix)));
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 2);
        editor->setTextCursor(cursor);
    };
    caretTo(at);
    QVERIFY(!editor->isReadOnly());
    if (edit == "letter") {
        QTest::keyClick(editor, Qt::Key_X);
    } else if (edit == "return") {
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (edit == "soft") {
        // From the empty last line up to the end of the last line of text. Shift+Return is Qt's
        // key for a line separator inside a paragraph; it and the no-break space must reach the
        // file as themselves, not as a line break and a plain space.
        QTest::keyClick(editor, Qt::Key_Up);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QStringLiteral(u"\u00A0"), {});
    } else if (edit == "join") {
        // Home and then Backspace removes the line break before this line, so the edit starts in
        // the line above the caret.
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Backspace);
    } else if (edit == "replace") {
        // The selection covers a long stretch in the middle of the text, with untouched lines on
        // both sides. A save that reuses the file's bytes has to leave out exactly this stretch.
        for (int i = 0; i < 2000; ++i)
            QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Z);
    } else if (edit == "paste") {
        QTest::keyClick(editor, Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        // The lines are copied at 0.7 and pasted at 0.9 inside another line, so the change lies
        // far from the place where the keys began.
        caretTo(0.9);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    }
    // Makes sure the keys changed something. Without it a row whose edit did nothing would pass
    // and test only a save of equal text.
    QVERIFY(storedEditorText() != text);
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_dialogs.messages.isEmpty());
    QCOMPARE(readBytes("Notepad.text"), TextFile::EncodeTextFile(storedEditorText()));

    // The second edit is at another place, so this save cannot rely on positions that were right
    // before the first edit moved the text.
    caretTo(0.2);
    QTest::keyClicks(editor, QStringLiteral("ej"));
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(m_dialogs.messages.isEmpty());
    const QString saved = storedEditorText();
    QCOMPARE(readBytes("Notepad.text"), TextFile::EncodeTextFile(saved));
    m_form->mmiReloadClick();
    QCOMPARE(storedEditorText(), saved);
}

// The back-up is a second pair of files beside the notebook. Saving to it leaves the notebook's
// own state alone, and loading it replaces the window's content but not the notebook's files until
// the next save.
void TestMainForm::saveAsBackUpThenReloadFromBackUp()
{
    start();
    QTextCursor cursor = m_form->memText()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("in the back-up\n");
    // Set explicitly, so the check after the back-up tests only whether saving it clears the mark.
    m_form->editorState().Notebook->setModified();
    m_form->mmiBackUpClick();
    QVERIFY(m_form->editorState().Notebook->isModified()); // a back-up save leaves it
    const QString backUp = storedEditorText();
    QCOMPARE(readBytes("Notepad_BackUp.text"), crlfUtf8(backUp));

    cursor.movePosition(QTextCursor::End);
    // This line is in the window but not in the back-up, so the reload has to make it disappear.
    cursor.insertText("later\n");
    m_form->mmiLoadBackUpClick();
    QCOMPARE(m_dialogs.questions, QStringList{"Reload from Back-Up?"});
    QCOMPARE(storedEditorText(), backUp);
    verifyPrefixOnce();
    QVERIFY(!m_form->editorState().Notebook->isModified());

    // The notebook counts as unmodified after the reload, yet "Notepad.text" still holds the
    // built-in text. The save must write the pair all the same.
    m_form->mmiSaveClick();
    QCOMPARE(readBytes("Notepad.text"), readBytes("Notepad_BackUp.text"));
    QCOMPARE(readBytes("Notepad.tree"), readBytes("Notepad_BackUp.tree"));
}

// With no back-up files the command ends with a message, and the text with its unsaved line stays.
// The window must not be emptied before it is known that there is something to load.
void TestMainForm::reloadFromMissingBackUp()
{
    start();
    QTextCursor cursor = m_form->memText()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("unsaved\n");
    const QString before = DocumentText(m_form->memText()->document());

    m_form->mmiLoadBackUpClick();
    QCOMPARE(m_dialogs.messages, QStringList{QStringLiteral(u"Súbor nenašiel")});
    QCOMPARE(DocumentText(m_form->memText()->document()), before);
    verifyPrefixOnce();
}

void TestMainForm::lfOnlyFilesLoadAndSaveAsCrLf()
{
    // The text has LF breaks, an empty line in the middle and no break at the end. The load adds
    // the missing one, the empty line survives, and the save turns every break into CR LF.
    writeBytes("Notepad.text", headerPrefix.toUtf8() + "0 A\nline\n\nlast");
    writeBytes("Notepad.tree", "A:#x\n\tB\n");
    start();
    QCOMPARE(storedEditorText(), headerPrefix + "0 A\nline\n\nlast\n");
    QCOMPARE(m_form->tvCntData().nodeCount(), 2);

    m_form->mmiSaveClick();
    QCOMPARE(readBytes("Notepad.text"), headerPrefix.toUtf8() + "0 A\r\nline\r\n\r\nlast\r\n");
    QCOMPARE(readBytes("Notepad.tree"), QByteArray("A:#x\r\n\tB\r\n"));
}

void TestMainForm::answerNoChangesNothing_data()
{
    QTest::addColumn<bool>("fromBackUp");
    QTest::addColumn<QString>("caption");
    QTest::newRow("reload") << false << "Reload Notebook?";
    QTest::newRow("reload from back-up") << true << "Reload from Back-Up?";
}

// Checks that refusing a reload keeps the text with its unsaved line, and the tree.
void TestMainForm::answerNoChangesNothing()
{
    QFETCH(bool, fromBackUp);
    QFETCH(QString, caption);

    // Both back-up files must exist. Without them the load would end with the message about a
    // missing file instead of the question.
    writeBytes("Notepad_BackUp.text", "back-up\r\n");
    writeBytes("Notepad_BackUp.tree", "B\r\n");
    start();
    QTextCursor cursor = m_form->memText()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("unsaved\n");
    const QString before = DocumentText(m_form->memText()->document());
    // Serialized, so the comparison covers the level and the text of every node at once.
    const QByteArray nodes = TreeFile::SerializeTree(m_form->tvCntData().nodes());

    m_dialogs.answer = Answer::No;
    if (fromBackUp)
        m_form->mmiLoadBackUpClick();
    else
        m_form->mmiReloadClick();
    QCOMPARE(m_dialogs.questions, QStringList{caption});
    QCOMPARE(DocumentText(m_form->memText()->document()), before);
    QCOMPARE(TreeFile::SerializeTree(m_form->tvCntData().nodes()), nodes);
    QVERIFY(m_dialogs.messages.isEmpty());

    // Closed without an answer: the same.
    m_dialogs.answer = Answer::Dismissed;
    if (fromBackUp)
        m_form->mmiLoadBackUpClick();
    else
        m_form->mmiReloadClick();
    QCOMPARE(DocumentText(m_form->memText()->document()), before);
}

void TestMainForm::failedSaveLeavesOldFiles_data()
{
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<QString>("failedFile");
    QTest::newRow("tree cannot be written") << "Notepad.tree" << "Notepad.tree";
    QTest::newRow("text cannot be written") << "Notepad.text" << "Notepad.text";
    // The directory itself disappears. Neither file can then be written, and the one message is
    // expected to name the tree file.
    QTest::newRow("directory gone") << QString() << "Notepad.tree";
}

// The notebook is a pair of files, so a failure of one must leave the other as it was. In the
// first row the text could be written, but the old text has to stay because the tree cannot
// follow.
void TestMainForm::failedSaveLeavesOldFiles()
{
    QFETCH(QString, inTheWay);
    QFETCH(QString, failedFile);

    start();
    const QByteArray oldText = readBytes("Notepad.text");
    const QByteArray oldTree = readBytes("Notepad.tree");
    QTextCursor cursor = m_form->memText()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("not saved\n");
    const QString before = DocumentText(m_form->memText()->document());

    if (inTheWay.isEmpty()) {
        QVERIFY(m_dir->remove());
    } else {
        // A directory under the file's name makes the write fail whatever rights the user running
        // the test has, which taking away write permission would not.
        QVERIFY(QFile::remove(inTheWay));
        QVERIFY(QDir().mkdir(inTheWay));
    }
    // One failed save gives one message, even when both files are affected, and returns false so
    // that a caller such as the close can react.
    QVERIFY(!m_form->NotebookSave("Notepad"));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().contains(failedFile));
    QCOMPARE(DocumentText(m_form->memText()->document()), before);
    verifyPrefixOnce();
    // With the directory gone there is nothing to read back. Otherwise the file that is not
    // blocked must hold its old bytes.
    if (!inTheWay.isEmpty()) {
        if (inTheWay != "Notepad.text")
            QCOMPARE(readBytes("Notepad.text"), oldText);
        if (inTheWay != "Notepad.tree")
            QCOMPARE(readBytes("Notepad.tree"), oldTree);
    }
}

// A close is a save: it writes the new line without a question, and asks for a reason to stay only
// when the save fails, as the next test shows.
void TestMainForm::closeSavesWithoutAsking()
{
    start();
    showActive();
    QTextCursor cursor = m_form->memText()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("written on close\n");
    QVERIFY(m_form->close());
    QVERIFY(m_dialogs.questions.isEmpty());
    QVERIFY(m_dialogs.closeReasons.isEmpty());
    QCOMPARE(readBytes("Notepad.text"),
             DefaultNotebook::text() + "written on close\r\n");
}

// The blocked text file makes the save at the close fail. The user then decides: staying keeps the
// window and its text, and leaving closes it although nothing could be saved.
void TestMainForm::closeAfterFailedSaveLetsUserStay()
{
    start();
    showActive();
    QVERIFY(QFile::remove("Notepad.text"));
    QVERIFY(QDir().mkdir("Notepad.text"));

    // close() returns false when the form refuses the close event, so the window must still be on
    // screen.
    m_dialogs.closeAnyway = false;
    QVERIFY(!m_form->close());
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_dialogs.closeReasons.size(), 1);
    QVERIFY(m_dialogs.closeReasons.first().contains("Notepad.text"));
    verifyPrefixOnce();

    m_dialogs.closeAnyway = true;
    QVERIFY(m_form->close());
    QVERIFY(!m_form->isVisible());
}

void TestMainForm::badTreeFileIsKeptSafe()
{
    // The second line is three levels deeper than the first: reading stops there.
    const QByteArray tree = "A:#1\r\n\t\t\tB:#2\r\nC:#3\r\n";
    writeBytes("Notepad.text", "text\r\n");
    writeBytes("Notepad.tree", tree);
    start();
    QCOMPARE(m_form->tvCntData().nodeCount(), 1);
    QCOMPARE(m_form->contentCount(), 1);
    QCOMPARE(m_dialogs.messages.size(), 1);
    // The copy is needed because the next save writes only the nodes that were read. Here that is
    // A alone, and B and C would be lost with the old file.
    QVERIFY(m_dialogs.messages.first().contains("Notepad.tree.bad"));
    QCOMPARE(readBytes("Notepad.tree.bad"), tree);

    m_form->mmiSaveClick();
    QCOMPARE(readBytes("Notepad.tree.bad"), tree);
    QCOMPARE(readBytes("Notepad.tree"), QByteArray("A:#1\r\n"));

    // A second start with the partial tree file is clean; the kept file stays.
    m_form.reset();
    // Clears the first start's message, so the check below counts only what the second start says.
    m_dialogs = ScriptedDialogs();
    start();
    QVERIFY(m_dialogs.messages.isEmpty());
    QCOMPARE(readBytes("Notepad.tree.bad"), tree);
}

void TestMainForm::unreadableFilesAreNotOverwritten_data()
{
    QTest::addColumn<QString>("unreadable");
    QTest::newRow("text") << "Notepad.text";
    QTest::newRow("tree") << "Notepad.tree";
}

// An existing file that cannot be read is not a missing one. Built-in content may be shown in its
// place but must not be saved over it, and as long as it is unreadable neither file of the pair is
// written.
void TestMainForm::unreadableFilesAreNotOverwritten()
{
    QFETCH(QString, unreadable);

    // A regular file whose reading fails with an input/output error.
    writeBytes("Notepad.text", "mine\r\n");
    writeBytes("Notepad.tree", "Mine:#1\r\n");
    QVERIFY(QFile::remove(unreadable));
    // Under Linux this file opens but cannot be read from its start. The first argument is the
    // target, the second the link, so the name has to be free before.
    QVERIFY(QFile::link("/proc/self/mem", unreadable));
    start();
    // The link leads out of the notebook's folder, which the user hears first.
    QCOMPARE(m_dialogs.messages.size(), 2);
    QVERIFY(m_dialogs.messages.first().contains(QStringLiteral(u"mimo jeho priečinka")));
    QVERIFY(m_dialogs.messages.last().contains(unreadable));
    verifyPrefixOnce();

    m_dialogs.messages.clear();
    QVERIFY(!m_form->NotebookSave("Notepad"));
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().contains(unreadable));
    // The reason given is the real one: the file could not be read at all.
    QVERIFY2(!m_dialogs.messages.first().contains(QStringLiteral(u"čiastočne")),
             qPrintable(m_dialogs.messages.first()));
    // A save that replaced the file would have put a regular file in the link's place, and the
    // target would be empty.
    QCOMPARE(QFileInfo(unreadable).symLinkTarget(), QString("/proc/self/mem"));
    // Only the tree row can check the text file's bytes, as in the other row the text is the file
    // that cannot be read.
    if (unreadable == "Notepad.tree") {
        QCOMPARE(readBytes("Notepad.text"), QByteArray("mine\r\n"));
        // The built-in tree stands in for the one that could not be read.
        const QList<TreeFile::Node> builtIn = TreeFile::ParseTree(DefaultNotebook::tree()).nodes;
        const QList<TreeFile::Node> &shown = m_form->tvCntData().nodes();
        QCOMPARE(shown.size(), builtIn.size());
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i].level, builtIn[i].level);
            QCOMPARE(shown[i].text, builtIn[i].text);
        }
    }

    // The back-up can still be written, and the close asks before leaving.
    m_dialogs.messages.clear();
    // The back-up goes to names of its own, so nothing unreadable is in its way and the user has a
    // place to save to.
    m_form->mmiBackUpClick();
    QVERIFY(m_dialogs.messages.isEmpty());
    QVERIFY(QFileInfo("Notepad_BackUp.text").isFile());
    showActive();
    m_dialogs.closeAnyway = false;
    QVERIFY(!m_form->close());
    QCOMPARE(m_dialogs.closeReasons.size(), 1);
}

void TestMainForm::openAndCloseGiveTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("tree");

    const QByteArray section = crlfUtf8(headerPrefix + QStringLiteral(u"0 Obsah\nko\u010Dka\n"));
    // The literal is split before "0" because a hexadecimal escape takes every hexadecimal digit
    // after it; unsplit, the digit would join the escape in front.
    const QByteArray tree("Obsah:#\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0" "0\r\n");
    QTest::newRow("built-in notebook") << DefaultNotebook::text() << DefaultNotebook::tree();
    // The editor's document breaks lines at the separators and takes the first two
    // noncharacters for its own marks.
    QTest::newRow("separators and noncharacters")
        << section + crlfUtf8(QStringLiteral(u"a\u2028b\u2029c\uFDD0d\uFDD1e\n\u2028\n"))
        << tree;
    QTest::newRow("separators beside the noncharacters standing in for them")
        << section + crlfUtf8(QStringLiteral(u"\u2028\uFDD2\uFDD3\uFDD4\uFDD5\uFDD6\n")) << tree;
    // The first line names the encoding, so 0xE8 and 0xBE are no guess: the file is read without a
    // message and written in the same code page.
    QTest::newRow("declared code page")
        << QByteArray("{%encoding windows-1250}\r\n") + "ko\xE8ka \xBE" "ad\r\n" << tree;
    // EF BB BF is U+FEFF in UTF-8. Two of them stand here, and both must be there again after the
    // save, although a reader may take the first for a byte-order mark.
    QTest::newRow("tree starting with U+FEFF")
        << section << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + tree;
}

// Open and close with no edit, twice: every byte of both files comes back.
void TestMainForm::openAndCloseGiveTheSameBytes()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, tree);
    writeBytes("Notepad.text", text);
    writeBytes("Notepad.tree", tree);
    // The second round loads what the first one wrote, so a change that grows with every save
    // would show. The messages are never cleared in between: any word from either start fails the
    // test.
    for (int round = 0; round < 2; ++round) {
        start();
        showActive();
        QVERIFY(m_form->close());
        m_form.reset();
        QCOMPARE(m_dialogs.messages, QStringList());
        QCOMPARE(readBytes("Notepad.text"), text);
        QCOMPARE(readBytes("Notepad.tree"), tree);
    }
}

// `told` is a piece of the message the user must get, `shown` a piece of the text or tree the
// window must show, which proves how the bytes were read.
void TestMainForm::guessedFilesAreToldAndKept_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("shown");

    const QByteArray line = crlfUtf8(QStringLiteral(u"Obsah: ko\u010Dka, \u013Ead\n"));
    // One bad byte among 500 good lines must not turn the whole file into a code page one. The
    // byte alone is read as č, the č of the next line stays right, and the message gives the
    // count, 1.
    QTest::newRow("stray byte in a UTF-8 notebook")
        << "Notepad.text" << line.repeated(500) + "ko\xE8ka\r\n" + line << "1"
        << QStringLiteral(u"ko\u010Dka\nObsah");
    QTest::newRow("code page notebook")
        << "Notepad.text" << QByteArray("ko\xE8ka \xBE" "ad\r\n") << "windows-1250"
        << QStringLiteral(u"ko\u010Dka \u013Ead");
    // The length of 5 is given because a plain C string would end at the NUL after the first
    // letter.
    QTest::newRow("NUL bytes")
        << "Notepad.text" << QByteArray("a\0b\r\n", 5) << QStringLiteral(u"nulové")
        << QString(QChar(u'a')) + QChar(0) + u'b';
    const QString letters = QStringLiteral(u"Obsah: ko\u010Dka\r\n");
    // The bytes are those of the string in memory, two per unit and in the machine's own byte
    // order, with no mark in front to tell the reader.
    QTest::newRow("UTF-16 without a mark")
        << "Notepad.text"
        << QByteArray(reinterpret_cast<const char *>(letters.utf16()), letters.size() * 2)
        << "UTF-16" << QStringLiteral(u"Obsah: ko\u010Dka\n");
    QTest::newRow("tree in a code page")
        << "Notepad.tree" << QByteArray("ko\xE8ka:#1\r\n") << "Notepad.tree"
        << QStringLiteral(u"ko\u010Dka:#1");
    // The explicit length keeps the NUL bytes. Without any indentation the levels are no sign of
    // damage, so the content itself has to give the file away.
    QTest::newRow("tree of binary garbage, no indentation")
        << "Notepad.tree" << QByteArray("\x7F" "ELF\x02\x01\0\0\xE8\xFF\n\x90\x90", 14)
        << "Notepad.tree" << QStringLiteral(u"\u007F" "ELF");
    QTest::newRow("tree indented with spaces")
        << "Notepad.tree" << QByteArray("A:#1\r\n B:#2\r\n") << "Notepad.tree" << "B:#2";
}

// A file the reader had to guess at: the user is told once, its bytes are kept beside
// it, the close writes clean files, and the next start has nothing to say.
void TestMainForm::guessedFilesAreToldAndKept()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    QFETCH(QString, shown);

    TextFile::SetSystemCodePageForTesting("windows-1250");
    // Sets the code page back even when a failed check leaves the test early, so the tests after
    // it are not affected.
    const auto restore = qScopeGuard([] { TextFile::SetSystemCodePageForTesting({}); });
    writeBytes("Notepad.text", crlfUtf8(headerPrefix + "0 Obsah\n"));
    writeBytes("Notepad.tree", "Obsah:#0\r\n");
    // Overwrites one file of a good pair, so the single message expected below can only be about
    // that file.
    writeBytes(file, bytes);
    start();
    QCOMPARE(m_dialogs.messages.size(), 1);
    const QString message = m_dialogs.messages.first();
    QVERIFY2(message.contains(file) && message.contains(told), qPrintable(message));
    QVERIFY2(message.contains(file + ".bad"), qPrintable(message));
    QCOMPARE(readBytes(file + ".bad"), bytes);
    if (file == "Notepad.text") {
        QVERIFY2(storedEditorText().contains(shown), qPrintable(storedEditorText().left(80)));
    } else {
        QStringList texts;
        for (const TreeFile::Node &node : m_form->tvCntData().nodes())
            texts << node.text;
        QVERIFY2(texts.join('|').contains(shown), qPrintable(texts.join('|')));
    }

    showActive();
    QVERIFY(m_form->close());
    m_form.reset();
    QCOMPARE(readBytes(file + ".bad"), bytes);
    m_dialogs = ScriptedDialogs();
    start();
    if (told == QStringLiteral(u"nulové")) {
        // Written back as they were, the NUL bytes are still there to tell of; the copy
        // already kept serves again.
        QCOMPARE(readBytes(file), bytes);
        QCOMPARE(m_dialogs.messages, QStringList{message});
    } else {
        QVERIFY(readBytes(file) != bytes);
        QCOMPARE(m_dialogs.messages, QStringList());
    }
    // The pattern would also match a second copy with something added to its name, so there must
    // be exactly one kept file after two starts.
    QCOMPARE(QDir().entryList({"*.bad*"}), QStringList{file + ".bad"});
}

// Stands for a file that is clearly no text and too large to be shown as a guess. Its bytes are
// not kept in a copy but left in place: the built-in text is shown, and every save over the file
// is refused.
void TestMainForm::largeBinaryNotebookIsNotOpened()
{
    // Control characters throughout, with every third byte running through all 256 values, so no
    // text encoding fits.
    QByteArray binary(17 * 1024 * 1024, '\x01');
    for (qsizetype i = 0; i < binary.size(); i += 3)
        binary[i] = char(i % 256);
    writeBytes("Notepad.text", binary);
    start();
    QCOMPARE(m_dialogs.messages.size(), 1);
    QVERIFY2(m_dialogs.messages.first().contains("Notepad.text")
                 && m_dialogs.messages.first().contains("17 MB"),
             qPrintable(m_dialogs.messages.first()));
    verifyPrefixOnce();
    QCOMPARE(storedEditorText(), builtInText());

    // It is never written over.
    showActive();
    // The close cannot save here and asks; leaving anyway is the only way out that keeps the file.
    m_dialogs.closeAnyway = true;
    QVERIFY(m_form->close());
    QCOMPARE(m_dialogs.closeReasons.size(), 1);
    QVERIFY(readBytes("Notepad.text") == binary);
}

// While changes are unsaved a copy of them stands beside the notebook; a save removes it,
// and a close that could not save leaves it.
void TestMainForm::recoveryCopyKeepsUnsavedChanges()
{
    start();
    showActive();
    // The delay is in milliseconds and kept short, so that the waits below end soon.
    m_form->recoveryCopy()->setDelay(20);
    QTextCursor cursor = m_form->memText()->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(u"nov\u00FD riadok\n"));
    QTRY_VERIFY(QFileInfo("Notepad_Recovery.text").isFile());
    QTRY_COMPARE(readBytes("Notepad_Recovery.text"),
                 DefaultNotebook::text() + crlfUtf8(QStringLiteral(u"nov\u00FD riadok\n")));
    // Read without waiting: once the copy's text is complete, its tree must be there too, because
    // half a pair is not offered at the next start.
    QCOMPARE(readBytes("Notepad_Recovery.tree"), DefaultNotebook::tree());
    // The copy stands beside the notebook, whose own file must still hold the last saved text.
    QCOMPARE(readBytes("Notepad.text"), DefaultNotebook::text());

    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!QFileInfo::exists("Notepad_Recovery.text"));
    QVERIFY(!QFileInfo::exists("Notepad_Recovery.tree"));

    // A tree change counts too; a close that cannot save keeps the copy.
    m_form->tvCntData().removeNode(m_form->tvCntData().indexAt(1));
    QTRY_VERIFY(QFileInfo("Notepad_Recovery.tree").isFile());
    const QByteArray tree = TreeFile::SerializeTree(m_form->tvCntData().nodes());
    QTRY_COMPARE(readBytes("Notepad_Recovery.tree"), tree);
    QVERIFY(QFile::remove("Notepad.tree"));
    QVERIFY(QDir().mkdir("Notepad.tree"));
    // No event is processed between this edit and the close, so no timer can have written it. The
    // close itself has to bring the copy up to date before leaving.
    cursor.insertText("last words\n");
    m_dialogs.closeAnyway = true;
    QVERIFY(m_form->close());
    QVERIFY(readBytes("Notepad_Recovery.text").endsWith("last words\r\n"));
    QCOMPARE(readBytes("Notepad_Recovery.tree"), tree);
}

// Two answers, each with and without a logout in the middle of the question.
void TestMainForm::startUpOffersTheRecoveryCopy_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("logoutAsked");
    QTest::newRow("restore") << Answer::Yes << false;
    QTest::newRow("keep it aside") << Answer::No << false;
    // The desktop asks to save before a logout that is then cancelled: the question stays
    // open and its answer counts.
    QTest::newRow("restore after a cancelled logout") << Answer::Yes << true;
    QTest::newRow("keep it aside after a cancelled logout") << Answer::No << true;
}

void TestMainForm::startUpOffersTheRecoveryCopy()
{
    QFETCH(Answer, answer);
    QFETCH(bool, logoutAsked);
    const QByteArray text = crlfUtf8(headerPrefix + "0 Obsah\nsaved\n");
    const QByteArray tree = "Obsah:#0\r\n";
    const QByteArray copyText = crlfUtf8(headerPrefix + QStringLiteral(u"0 Obsah\nunsaved \u2028 edits\n"));
    const QByteArray copyTree = "Obsah:#0\r\n\tNew\r\n";
    // The copy has to be newer than the notebook; an older one would hold nothing that is still
    // unsaved.
    writeNotebookAndNewerCopy(text, tree, copyText, copyTree);

    m_dialogs.answer = answer;
    if (logoutAsked) {
        // Runs while the question is open, on a form that is still being built. At that moment
        // neither the notebook nor the copy has been chosen, so a save must not settle the matter
        // by itself.
        m_dialogs.whileAsking = [](QWidget *window) {
            qobject_cast<MainForm *>(window)->endSession(false);
        };
    }
    start();
    m_dialogs.whileAsking = nullptr;
    QCOMPARE(m_dialogs.questions, QStringList{QStringLiteral(u"Obnoviť neuložené zmeny?")});
    showActive();
    if (answer == Answer::Yes) {
        // Only the lengths are compared here, since the editor may hold the line separator in
        // another form. The saved file below is compared byte for byte.
        QCOMPARE(storedEditorText().size(), QString::fromUtf8(copyText).replace("\r\n", "\n").size());
        QCOMPARE(m_form->tvCntData().nodeCount(), 2);
        QVERIFY(m_form->close());
        QCOMPARE(readBytes("Notepad.text"), copyText);
        QCOMPARE(readBytes("Notepad.tree"), copyTree);
        // The restored changes were saved by the close, so no file of the copy may remain.
        QCOMPARE(QDir().entryList({"Notepad_Recovery*"}), QStringList());
    } else {
        QCOMPARE(storedEditorText(), QString::fromUtf8(text).replace("\r\n", "\n"));
        QVERIFY(m_form->close());
        QCOMPARE(readBytes("Notepad.text"), text);
        // Answering No does not delete the changes: the pair is put aside under new names, where
        // the next start does not ask about it.
        QCOMPARE(readBytes("Notepad_Recovery.text.kept"), copyText);
        QCOMPARE(readBytes("Notepad_Recovery.tree.kept"), copyTree);
    }
    // Either way the next start has nothing to ask.
    m_form.reset();
    m_dialogs = ScriptedDialogs();
    start();
    QCOMPARE(m_dialogs.questions, QStringList());
}

// Steady typing, one key after another and never a rest as long as the delay: the copy
// is written all the same, a delay after the first unwritten key.
void TestMainForm::recoveryCopyIsWrittenWhileTypingGoesOn()
{
    start();
    showActive();
    // Longer than the pause between two keys. 80 keys with 50 ms after each take at least 4
    // seconds, so a timer restarted by every key would not run out before the loop ends, while one
    // started by the first key does after about a second.
    m_form->recoveryCopy()->setDelay(1000);
    QTest::keyClick(m_form->memText(), Qt::Key_End, Qt::ControlModifier);
    bool written = false;
    for (int key = 0; key < 80 && !written; ++key) {
        QTest::keyClick(m_form->memText(), Qt::Key_A);
        QTest::qWait(50);
        written = QFileInfo::exists("Notepad_Recovery.text");
    }
    QVERIFY(written);
    // How many letters were typed by the time of the write depends on timing, so only the first
    // one is required.
    QTRY_VERIFY(readBytes("Notepad_Recovery.text").startsWith(DefaultNotebook::text() + "a"));
    QCOMPARE(readBytes("Notepad_Recovery.tree"), DefaultNotebook::tree());
    QVERIFY(storedEditorText().endsWith("aaaa"));
}

// A copy that cannot be written (here its name is taken by a folder) is said once, not at
// every write; once one succeeds, a later failure is said again.
void TestMainForm::recoveryCopyThatCannotBeWrittenIsSaidOnce()
{
    // Goes through fail, fail again, succeed, fail. The first failure is told, the three after it
    // are not, the success is silent and makes the last failure news again, which gives two
    // messages in all.
    start();
    showActive();
    m_form->recoveryCopy()->setDelay(20);
    QVERIFY(QDir().mkdir("Notepad_Recovery.text"));
    QTest::keyClick(m_form->memText(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(m_form->memText(), Qt::Key_A);
    QTRY_COMPARE(m_dialogs.messages.size(), 1);
    QVERIFY(m_dialogs.messages.first().contains("Notepad_Recovery.text"));
    for (int round = 0; round < 3; ++round) {
        QTest::keyClick(m_form->memText(), Qt::Key_B);
        QTest::qWait(150); // several delays: each write fails again
    }
    QCOMPARE(m_dialogs.messages.size(), 1);

    QVERIFY(QDir().rmdir("Notepad_Recovery.text"));
    QTest::keyClick(m_form->memText(), Qt::Key_C);
    // The copy now holds every letter typed while it could not be written: one a, three b and one
    // c. Waiting for it also makes sure that the success comes before the name is blocked again.
    QTRY_VERIFY(readBytes("Notepad_Recovery.text").endsWith("abbbc"));
    QVERIFY(QFile::remove("Notepad_Recovery.text"));
    QVERIFY(QDir().mkdir("Notepad_Recovery.text"));
    QTest::keyClick(m_form->memText(), Qt::Key_D);
    QTRY_COMPARE(m_dialogs.messages.size(), 2);
}

// The copy is a pair: a text without its tree is not restored over the notebook, only kept.
void TestMainForm::recoveryTextWithoutItsTreeIsNotOffered()
{
    const QByteArray text = crlfUtf8(headerPrefix + "0 Obsah\nsaved\n");
    writeBytes("Notepad.text", text);
    writeBytes("Notepad.tree", "Obsah:#0\r\n");
    // Makes the notebook older than the copy, so that only the missing tree can be the reason for
    // not offering it.
    setWrittenAgo("Notepad.text", 60);
    const QByteArray lone = crlfUtf8(headerPrefix + "0 Obsah\nhalf a copy\n");
    writeBytes("Notepad_Recovery.text", lone);

    start();
    QCOMPARE(m_dialogs.questions, QStringList());
    QCOMPARE(storedEditorText(), QString::fromUtf8(text).replace("\r\n", "\n"));
    // Not offered but not thrown away either: the text is kept under another name with all its
    // bytes.
    QCOMPARE(readBytes("Notepad_Recovery.text.kept"), lone);
    QVERIFY(!QFileInfo::exists("Notepad_Recovery.text"));
}

// Each copy is newer than the notebook and has its tree, so it is offered; `warning` is what the
// question must say about it.
void TestMainForm::doubtfulRecoveryCopyIsShownAndReplacedNotebookKept_data()
{
    QTest::addColumn<QByteArray>("copyText");
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty") << QByteArray() << QStringLiteral(u"kópia je prázdna");
    // The start of a program file.
    QTest::newRow("binary") << QByteArray::fromHex("7f454c4602010100000000000000000003003e0001000000")
                            << QStringLiteral("Notepad_Recovery.text.bad");
    // Readable text whose two sections share neither number nor title with those of the notebook.
    QTest::newRow("another notebook")
        << crlfUtf8(headerPrefix + "1 Recepty\nbuchty\n" + headerPrefix + "2 Kvety\nruže\n")
        << QStringLiteral(u"možno patrí inému zápisníku");
}

// A copy that is empty, not text, or of another notebook is not restored blindly: the
// question says how it differs from the notebook, and "Áno" keeps the notebook it replaces.
void TestMainForm::doubtfulRecoveryCopyIsShownAndReplacedNotebookKept()
{
    // No answer is set, so the script's default applies, which restores the copy. The question is
    // examined first, then the files kept from the notebook.
    QFETCH(QByteArray, copyText);
    QFETCH(QString, warning);
    const QByteArray text = crlfUtf8(headerPrefix + "0 Obsah\nsaved\n" + headerPrefix
                                     + "3 Denník\nutorok\n");
    const QByteArray tree = "Obsah:#0\r\n";
    writeNotebookAndNewerCopy(text, tree, copyText, "Iné:#1\r\n");

    start();
    QCOMPARE(m_dialogs.questions, QStringList{QStringLiteral(u"Obnoviť neuložené zmeny?")});
    const QString question = m_dialogs.questionTexts.first();
    QVERIFY2(question.contains(warning), qPrintable(question));
    // How the copy differs: its size and time beside the notebook's, the sections.
    const QLocale locale;
    QVERIFY2(question.contains(locale.formattedDataSize(copyText.size())), qPrintable(question));
    QVERIFY2(question.contains(locale.formattedDataSize(text.size())), qPrintable(question));
    // The notebook has sections 0 and 3, and none of the three copies contains either, so 2 are
    // missing in every row.
    QVERIFY2(question.contains(QStringLiteral(u"chýbajúce 2")), qPrintable(question));

    // "Áno" restored the copy; the notebook it replaced is kept beside it.
    const QStringList kept =
        QDir().entryList({QStringLiteral(u"Notepad (pred obnovením *).text")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    // Both files of the replaced notebook are kept under one common name, differing only in the
    // ending, so they can be used as a pair again.
    QCOMPARE(readBytes(kept.first()), text);
    QCOMPARE(readBytes(QString(kept.first()).replace(".text", ".tree")), tree);
    // The question already names the file the old notebook will be kept in, so the name is fixed
    // before the user answers.
    QVERIFY(question.contains(kept.first()));
}

// Only the width has a lower limit here: 300 becomes 480, while a height of 300 is accepted.
void TestMainForm::minimumWidth()
{
    start();
    showActive();
    m_form->resize(300, 300);
    QCOMPARE(m_form->width(), 480);
    QCOMPARE(m_form->height(), 300);
}

void TestMainForm::resizeByRightEdge()
{
    start();
    showActive();
    m_form->resize(800, 450);
    // With a width of 800 and a margin of 4 the zone starts at 797, so 798 is on the edge and far
    // from the corner.
    const QPoint edge(798, 200);
    sendMouse(m_form.get(), QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_form->cursor().shape(), Qt::SizeHorCursor);
    // Hovering away from the edge must give the ordinary cursor back, with no button pressed.
    sendMouse(m_form.get(), QEvent::MouseMove, QPoint(400, 200), Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);

    sendMouse(m_form.get(), QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
    sendMouse(m_form.get(), QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    sendMouse(m_form.get(), QEvent::MouseMove, QPoint(650, 60), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(m_form->size(), QSize(650, 450)); // a height of 80 or less is not applied
    // 300 is above the 200 below which a width is ignored, so it is applied but stops at the
    // minimum of 480.
    sendMouse(m_form.get(), QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(m_form->width(), 480);
    sendMouse(m_form.get(), QEvent::MouseButtonRelease, QPoint(300, 200), Qt::LeftButton,
              Qt::NoButton);
    // After the release further moves must only change the cursor, not the size.
    QVERIFY(!m_form->frame()->dragActive());
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
}

// The title bar belongs to the program, so it has to offer what a system title bar does: a double
// click maximises, a drag restores and moves, and the button switches between both states.
void TestMainForm::maximizeByDoubleClickAndRestoreByDrag()
{
    start();
    showActive();
    QWidget *title = m_form->pnlTitle()->lblApplTitle();
    QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(5, 5));
    // The window system may carry out the change later, so the state is waited for and not read at
    // once.
    QTRY_VERIFY(m_form->isMaximized());

    // Dragging the title of the maximised window makes it normal and moves it.
    const QPoint before = m_form->pos();
    sendMouse(title, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    // Moves 40 pixels right and 20 down with the button held, far enough to count as a drag and
    // not as a click.
    sendMouse(title, QEvent::MouseMove, QPoint(45, 25), Qt::NoButton, Qt::LeftButton);
    sendMouse(title, QEvent::MouseButtonRelease, QPoint(45, 25), Qt::LeftButton,
              Qt::NoButton);
    QTRY_VERIFY(!m_form->isMaximized());
    QVERIFY(m_form->pos() != before);
    QVERIFY(!m_form->frame()->dragActive());

    m_form->pnlTitle()->sbMaximize()->click();
    QTRY_VERIFY(m_form->isMaximized());
    m_form->pnlTitle()->sbMaximize()->click();
    QTRY_VERIFY(!m_form->isMaximized());
}

void TestMainForm::narrowTextAreaNarrowsNavigation()
{
    start();
    showActive();
    m_form->resize(800, 450);
    QSplitter *splitter = m_form->spltLeft();
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    // Leaves the text 100 pixels, below the 400 it needs. The navigation panel is then cut to 800
    // - 481 = 319, which gives the text area its room back.
    splitter->setSizes({total - 100, 100});
    QTRY_COMPARE(m_form->pnlLCnt()->width(), 800 - 481);
    QVERIFY(m_form->pnlTopic()->width() >= 400);
}

void TestMainForm::wordWrapAndFont()
{
    start();
    showActive();
    QPlainTextEdit *editor = m_form->memText();
    // The popup entry shows the state as a check mark. It has to follow the shortcut, which does
    // not go through this entry.
    QAction *wrapMark = m_form->menus()->action(MainMenus::Entry::PopupWordWrap);
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(wrapMark->isChecked());
    QTest::keyClick(m_form.get(), Qt::Key_W, Qt::AltModifier);
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!wrapMark->isChecked());
    QTest::keyClick(m_form.get(), Qt::Key_W, Qt::AltModifier);
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(wrapMark->isChecked());

    const QFont before = editor->font();
    // No font has been scripted yet, so the dialog counts as cancelled and the editor must keep
    // its font.
    QTest::keyClick(m_form.get(), Qt::Key_F, Qt::AltModifier); // cancelled
    QCOMPARE(editor->font(), before);
    QFont chosen("DejaVu Sans Mono", 14);
    m_dialogs.font = chosen;
    QTest::keyClick(m_form.get(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(editor->font().pointSize(), 14);
    // The tree has a font size of its own, 11, which the font dialog does not touch.
    QCOMPARE(m_form->tvCntText()->font().pointSize(), 11); // only the editor
}

void TestMainForm::zoomLimits()
{
    start();
    showActive();
    QPlainTextEdit *editor = m_form->memText();
    QCOMPARE(editor->font().pointSize(), 10);
    // The limits are set directly instead of being reached step by step; the next step must then
    // leave the size as it is, and the default must lead back to 10 from there.
    QFont font = editor->font();
    font.setPointSize(26);
    editor->setFont(font);
    m_form->menus()->action(MainMenus::Entry::ZoomIn)->trigger();
    QCOMPARE(editor->font().pointSize(), 26);
    font.setPointSize(6);
    editor->setFont(font);
    m_form->menus()->action(MainMenus::Entry::ZoomOut)->trigger();
    QCOMPARE(editor->font().pointSize(), 6);
    m_form->menus()->action(MainMenus::Entry::ZoomDefault)->trigger();
    QCOMPARE(editor->font().pointSize(), 10);
}

void TestMainForm::zoomActsOnTreeOnlyWithFocus()
{
    start();
    showActive();
    QTreeView *tree = m_form->tvCntText();
    QPlainTextEdit *editor = m_form->memText();
    // The keys go to the form and not to the tree or the editor, so the program itself has to find
    // out which of them has the focus.
    const auto zoomIn = [this] {
        QTest::keyClick(m_form.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    };

    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    zoomIn();
    // Up from 11 for the tree, while the editor keeps its 10.
    QCOMPARE(tree->font().pointSize(), 12);
    QCOMPARE(editor->font().pointSize(), 10);

    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    zoomIn();
    QCOMPARE(editor->font().pointSize(), 11);
    QCOMPARE(tree->font().pointSize(), 12);

    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    // Back to the default size, again only for the tree: 12 becomes 11, and the editor stays at
    // its enlarged 11 instead of returning to 10.
    QTest::keyClick(m_form.get(), Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(tree->font().pointSize(), 11);
    QCOMPARE(editor->font().pointSize(), 11);
}

// Full screen hides the title bar and the navigation panel and shrinks the button column from 30
// to 8 pixels. The find panel sits in the title bar, so it has to move to the topic title to stay
// usable, and back again afterwards.
void TestMainForm::fullScreenTwiceRestoresLayout()
{
    start();
    showActive();
    QAction *mark = m_form->menus()->action(MainMenus::Entry::PopupFullScreen);

    QTest::keyClick(m_form.get(), Qt::Key_F11);
    QVERIFY(mark->isChecked());
    QVERIFY(m_form->isFullScreen());
    QVERIFY(m_form->pnlTitle()->isHidden());
    QVERIFY(m_form->pnlLCnt()->isHidden());
    QCOMPARE(m_form->pnlCntBttn()->width(), 8);
    QCOMPARE(m_form->pnlFind()->parentWidget(), m_form->pnlTopic()->pnlTopicTitle());

    QTest::keyClick(m_form.get(), Qt::Key_F11);
    QVERIFY(!mark->isChecked());
    QVERIFY(!m_form->isFullScreen());
    QVERIFY(m_form->pnlTitle()->isVisible());
    QVERIFY(m_form->pnlLCnt()->isVisible());
    QCOMPARE(m_form->pnlCntBttn()->width(), 30);
    QCOMPARE(m_form->pnlFind()->parentWidget(), m_form->pnlTitle());
    // The splitter stands right of the navigation panel again.
    QSplitter *splitter = m_form->spltLeft();
    // handle(1) is the one between the first two widgets; Qt never shows handle(0). Its position
    // proves that the panels came back in the right order.
    QVERIFY(splitter->handle(1)->isVisible());
    QVERIFY(splitter->handle(1)->x() >= m_form->pnlLCnt()->geometry().right());
    QVERIFY(m_form->pnlLCnt()->width() > 0);

    // The popup entry does the same and keeps its mark in step.
    mark->trigger();
    QVERIFY(mark->isChecked());
    QVERIFY(m_form->pnlTitle()->isHidden());
    mark->trigger();
    QVERIFY(!mark->isChecked());
    QVERIFY(m_form->pnlTitle()->isVisible());

    QAction *wrapMark = m_form->menus()->action(MainMenus::Entry::PopupWordWrap);
    wrapMark->trigger();
    QVERIFY(!wrapMark->isChecked());
    QCOMPARE(m_form->memText()->lineWrapMode(), QPlainTextEdit::NoWrap);
}

void TestMainForm::menuButtonsOpenPopupAtSamePlace()
{
    start();
    showActive();
    // The place is fixed to the window, 40 pixels right and 65 down from its top left corner, and
    // does not depend on which button was pressed.
    QCOMPARE(m_form->popupPosition(), m_form->geometry().topLeft() + QPoint(40, 65));
    QMenu *popup = m_form->menus()->popup();
    for (ButtonColumn *column : {m_form->pnlCntBttn(), m_form->pnlTextBttn()}) {
        column->sbMenu()->click();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->pos(), m_form->popupPosition());
        // Closed again, so that the second button has to open the popup itself and not find it
        // open.
        popup->hide();
    }
}

// Each entry the program reaches by its id is an action of the menus, and the entries
// the popup runs are the main menu's commands under the same name.
void TestMainForm::everyMenuEntryIsThere()
{
    start();
    MainMenus *menus = m_form->menus();
    QSet<QString> names;
    for (int i = 0; i < int(MainMenus::Entry::Count); ++i) {
        const QAction *entry = menus->action(MainMenus::Entry(i));
        QVERIFY2(entry, qPrintable(QString::number(i)));
        QVERIFY(!entry->objectName().isEmpty());
        names.insert(entry->objectName());
    }
    // A set drops duplicates, so equal sizes mean that no two ids share a name.
    QCOMPARE(names.size(), int(MainMenus::Entry::Count));
    QCOMPARE(menus->action(MainMenus::Entry::Save)->objectName(), "mmiSave");
    QCOMPARE(menus->action(MainMenus::Entry::PopupWordWrap)->objectName(), "pmiWordWrap");
    // The names are built from the index: 0 gives A and 25 gives Z. The digits below start at 1,
    // so index 0 gives 1 and index 2 gives 3.
    for (int i = 0; i < 26; ++i) {
        QCOMPARE(menus->superscriptLetter(i)->objectName(),
                 QStringLiteral("MenuItemChar") + QChar(u'A' + i));
    }
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(menus->superscriptDigit(i)->objectName(),
                 QStringLiteral("MenuItemDigit") + QChar(u'1' + i));
    }
}

// Creates a full QApplication, which the widgets, the focus and the shortcuts tested here need.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
