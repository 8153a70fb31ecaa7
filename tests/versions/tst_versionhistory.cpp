/*
 * Drives the notebook window with keys and clicks and checks that its saves end up as versions in
 * a history store, and that the history panel can show, restore and copy them. A test works in a
 * temporary folder that init() fills with a small notebook and makes current, because the files
 * are named relative to it. start() then opens the window, and the helpers move the caret, type
 * and save. Recording can lag behind the save, so tests call waitForVersions() before they look
 * into the store or open the panel on it. Expected values are the bytes read back from disk
 * straight after a save.
 */
#include "app/mainform.h"
#include "app/mainmenus.h"
#include "tests/app/scripteddialogs.h"
#include "tests/testfiles.h"
#include "tree/desktopopener.h"
#include "versions/ui/historypanel.h"
#include "versions/versionlistmodel.h"
#include "versions/versionrecorder.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

namespace {

// The section sign and three hard spaces that start a section's heading. Labels and list entries
// keep the hard spaces and are compared with this as it is; text read from a view has to be
// compared through plain().
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// A view's plain text, which gives hard spaces as spaces.
QString plain(QString text)
{
    return text.replace(QChar(0xA0), u' ');
}

// Opening does nothing, so no test can start a program of the desktop.
class NoOpener : public DesktopOpener
{
public:
    void open(const QString &) override {}
};

// The bytes of both files as one save left them, kept because the next save overwrites the files
// while later checks still need the older state.
struct Saved
{
    QByteArray text;
    QByteArray tree;
};

} // namespace

class TestVersionHistory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachSaveIsRecorded_data();
    void eachSaveIsRecorded();
    void browseRestoreUndoAndCopy();
    void sectionThatDidNotExist_data();
    void sectionThatDidNotExist();
    void failedRecordingIsToldOnce();
    void menuEntryAtTheEndOfFiles();

private:
    void start();
    void moveCaretToEndOf(const QString &line);
    void type(const QString &text);
    Saved save();
    void openHistory();
    void waitForVersions(int count);
    // Looked up at each call, so no pointer is kept from one form to the next. These helpers need
    // start() to have made the form.
    HistoryPanel *panel() const { return m_form->findChild<HistoryPanel *>(); }
    VersionRecorder *recorder() const { return m_form->findChild<VersionRecorder *>(); }
    QListView *list() const { return panel()->lstVersions(); }
    QString editorText() const { return m_form->memText()->toPlainText(); }
    static int marked(QPlainTextEdit *view) { return int(view->extraSelections().size()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    // The form is given the addresses of the dialogs and the opener, so both have to outlive it;
    // being declared before m_form, they are destroyed after it.
    ScriptedDialogs m_dialogs;
    NoOpener m_opener;
    std::unique_ptr<MainForm> m_form;
};

// Writes four sections, each a heading, one line "Text sekcie n" and a blank line, with one blank
// line before the first heading. The tree gets one line for each section, its title and its mark
// joined by ":#".
void TestVersionHistory::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = ScriptedDialogs();
    QString text = "\n";
    QString tree;
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        text += prefix + n + " Sekcia " + n + "\nText sekcie " + n + "\n\n";
        tree += "Sekcia " + n + ":#" + prefix + n + "\n";
    }
    // The files hold CRLF while the editor's text has a bare "\n". This is why the tests look for
    // "\r\n" in bytes read from disk and for "\n" in the editor.
    TestFiles::writeBytes("Notepad.text", text.replace("\n", "\r\n").toUtf8());
    TestFiles::writeBytes("Notepad.tree", tree.replace("\n", "\r\n").toUtf8());
    TestFiles::writeBytes("Notepad.bmp", "BM");
}

// The window goes first, while its folder still exists. Write permission is then given back, since
// failedRecordingIsToldOnce() takes it from the store and the entries of a read-only folder cannot
// be deleted. The process leaves the folder before it is removed.
void TestVersionHistory::cleanup()
{
    m_form.reset();
    QProcess::execute("chmod", {"-R", "u+w", m_dir->path()});
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// Shortcuts work only in an active window, hence the wait. A QVERIFY that fails in a helper such
// as this one returns from the helper alone; the test that called it goes on.
void TestVersionHistory::start()
{
    m_form = std::make_unique<MainForm>(&m_dialogs, &m_opener);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QVERIFY(panel());
    QVERIFY(recorder());
}

// Finds a whole line, so "Text sekcie 2" does not match "Text sekcie 2A"; a test has to give the
// line as it reads after its own typing. The match starts at the newline before the line, hence
// the 1 added: for "Text sekcie 1" in the starting text that newline is at 15, the line has 13
// characters, and the caret goes to 15 + 1 + 13 = 29.
void TestVersionHistory::moveCaretToEndOf(const QString &line)
{
    QPlainTextEdit *editor = m_form->memText();
    const qsizetype at = editorText().indexOf("\n" + line + "\n");
    QVERIFY2(at >= 0, qPrintable(line));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(at + 1 + line.size()));
    editor->setTextCursor(cursor);
}

// Sends one key click per character, at the caret. The character is cut down to a char, so the
// text has to be ASCII.
void TestVersionHistory::type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(m_form->memText(), char(c.unicode()));
}

// Reads the files as soon as the key click returns, so it relies on the save being done within the
// key event. The recording of the version is not waited for here.
Saved TestVersionHistory::save()
{
    QTest::keyClick(m_form.get(), Qt::Key_S, Qt::ControlModifier);
    return {TestFiles::readBytes("Notepad.text"), TestFiles::readBytes("Notepad.tree")};
}

// The panel shows the section the caret is in, so callers place the caret first. Focus moves to
// the list, where the tests send their arrow keys and Escape afterwards.
void TestVersionHistory::openHistory()
{
    QTest::keyClick(m_form->memText(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(panel()->isVisible());
    QVERIFY(list()->hasFocus());
}

// Waits until the store holds `count` versions in total, not that many new ones. The store's path
// is used only once the store is known to exist, and the versions are read through a second
// VersionStore, so what is counted is what reached the disk.
void TestVersionHistory::waitForVersions(int count)
{
    recorder()->finish();
    QTRY_COMPARE(VersionStore::Locate(m_dir->path(), "Notepad").exists, true);
    VersionStore store(recorder()->storePath(), "Notepad");
    QCOMPARE(store.open(false), QString());
    QTRY_COMPARE(store.list().size(), count);
}

void TestVersionHistory::eachSaveIsRecorded_data()
{
    // The value picks the branch in eachSaveIsRecorded(); whatever is not one of the first three
    // takes the reload branch.
    QTest::addColumn<QString>("way");
    QTest::newRow("Ctrl+S") << "Ctrl+S";
    QTest::newRow("closing the window") << "close";
    QTest::newRow("the end of the session") << "session end";
    QTest::newRow("the window's changes kept before a reload") << "reload";
}

// Whatever writes the pair, the version recorded holds the very bytes written.
void TestVersionHistory::eachSaveIsRecorded()
{
    QFETCH(QString, way);
    start();
    moveCaretToEndOf("Text sekcie 2");
    type("Q");
    // The file whose bytes the version must hold: the notebook itself, or the copy when the
    // window's edits are kept beside it.
    QString written = "Notepad.text";
    if (way == "Ctrl+S") {
        save();
    } else if (way == "close") {
        // The form object stays in m_form after the window closes, so its recorder can still be
        // asked below.
        QVERIFY(m_form->close());
    } else if (way == "session end") {
        m_form->endSession();
    } else {
        // Another program rewrites the notebook: the window's edits are kept as a copy
        // pair, then the notebook is read anew.
        TestFiles::writeBytes("Notepad.text", "\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0"
                                              "2 Inde\r\n");
        // The rewrite is noticed some time later, through the event loop; the question asked then
        // is the sign that the copy can be looked for.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.questions.size(), 1, 5000);
        const QStringList copies = QDir().entryList({"Notepad (zmeny z okna *).text"});
        QCOMPARE(copies.size(), 1);
        written = copies.first();
    }
    const QByteArray text = TestFiles::readBytes(written);
    QVERIFY(text.contains("Text sekcie 2Q\r\n"));
    QString treeName = written;
    treeName.replace(".text", ".tree");
    waitForVersions(1);
    VersionStore store(recorder()->storePath(), "Notepad");
    QCOMPARE(store.open(false), QString());
    const VersionStore::PairRead pair = store.readPair(store.list().first().id);
    QCOMPARE(pair.text, text);
    QCOMPARE(pair.tree, TestFiles::readBytes(treeName));
}

// One long session in which later steps lean on what earlier ones left: the three saved states,
// the selected row and the panel being open. Moving a step changes the row that the next arrow key
// reaches.
void TestVersionHistory::browseRestoreUndoAndCopy()
{
    start();
    // Three saves: sections 2 and 3, then 2, then 3.
    moveCaretToEndOf("Text sekcie 2");
    type("A");
    moveCaretToEndOf("Text sekcie 3");
    type("B");
    const Saved first = save();
    moveCaretToEndOf("Text sekcie 2A");
    type("C");
    const Saved second = save();
    moveCaretToEndOf("Text sekcie 3B");
    type("D");
    const Saved third = save();
    QVERIFY(first.text.contains("Text sekcie 2A\r\n") && third.text.contains("3BD\r\n"));
    waitForVersions(3);

    // The list, newest first: the computer and the sections each save changed.
    moveCaretToEndOf("Text sekcie 2AC");
    openHistory();
    auto *model = static_cast<VersionListModel *>(list()->model());
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(panel()->currentRow(), 0);
    // Row 0 is the third save, which changed section 3, and row 1 the second, which changed
    // section 2. The first save, row 2, is checked by its count alone.
    const QStringList changed[] = {{prefix + "3"}, {prefix + "2"}};
    for (int row = 0; row < 2; ++row) {
        const QModelIndex index = model->index(row);
        QCOMPARE(index.data(VersionListModel::ChangedRole).toStringList(), changed[row]);
        QVERIFY(index.data().toString().contains(QSysInfo::machineHostName()));
        QVERIFY(index.data().toString().contains(changed[row].first()));
    }
    // Four headings are in the notebook and the count is 5, so it takes in one part more than the
    // headed sections.
    QCOMPARE(model->version(2).changedCount, 5); // the first version: every section

    // Section 2 as each version had it beside its text now: Down moves to older ones.
    struct Row { QString then; int marks; };
    // Rows 0 and 1 both have "2AC", as the text is now, so nothing is marked; row 2 has "2A" and
    // one mark on either side. The "\n" in the last entry matters: without it "2AC" would match as
    // well.
    const Row section2[] = {{"Text sekcie 2AC", 0}, {"Text sekcie 2AC", 0},
                            {"Text sekcie 2A\n", 1}};
    for (int row = 0; row < 3; ++row) {
        if (row > 0)
            QTest::keyClick(list(), Qt::Key_Down);
        QCOMPARE(panel()->currentRow(), row);
        QVERIFY2(panel()->memThen()->toPlainText().contains(section2[row].then),
                 qPrintable(panel()->memThen()->toPlainText()));
        // The right-hand text is the section as it is in the editor, so it stays the same
        // whichever row is selected.
        QCOMPARE(panel()->memNow()->toPlainText(),
                 plain(prefix + "2 Sekcia 2\nText sekcie 2AC\n\n"));
        QCOMPARE(marked(panel()->memThen()), section2[row].marks);
        QCOMPARE(marked(panel()->memNow()), section2[row].marks);
        QVERIFY(panel()->sbRestoreSection()->isEnabled());
    }
    QTest::keyClick(list(), Qt::Key_Up);
    QCOMPARE(panel()->currentRow(), 1);
    QTest::keyClick(list(), Qt::Key_Escape);
    QVERIFY(!panel()->isVisible());
    QVERIFY(m_form->memText()->hasFocus());

    // Section 3 changed in the newest save.
    moveCaretToEndOf("Text sekcie 3BD");
    openHistory();
    QTest::keyClick(list(), Qt::Key_Down);
    // One Down from the newest row gives the second save, where section 3 still read "3B"; the
    // editor has "3BD", hence one mark in each view.
    QCOMPARE(panel()->memThen()->toPlainText(), plain(prefix + "3 Sekcia 3\nText sekcie 3B\n\n"));
    QCOMPARE(marked(panel()->memThen()), 1);
    QCOMPARE(marked(panel()->memNow()), 1);
    QVERIFY(panel()->lblSectionStatus()->text().contains(prefix + "3"));
    QTest::keyClick(list(), Qt::Key_Escape);

    // Restoring section 2 from the first save: one undo step, nothing written.
    moveCaretToEndOf("Text sekcie 2AC");
    openHistory();
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Down);
    // Two Downs select the first save. The restore may change only the one line from "2AC" to
    // "2A", so the expected text is built from the whole text before it; the file must still be
    // that of the third save.
    const QString before = editorText();
    QTest::mouseClick(panel()->sbRestoreSection(), Qt::LeftButton);
    QString expected = before;
    expected.replace("Text sekcie 2AC\n", "Text sekcie 2A\n");
    QCOMPARE(editorText(), expected);
    QCOMPARE(TestFiles::readBytes("Notepad.text"), third.text);
    QCOMPARE(marked(panel()->memThen()), 0); // the section now reads as it did then
    QTest::keyClick(m_form->memText(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editorText(), before);

    // The second save's version as a copy pair: the very bytes saved then.
    QTest::keyClick(list(), Qt::Key_Up);
    // The restore left row 2 selected, so a single Up reaches the second save.
    QCOMPARE(panel()->currentRow(), 1);
    QTest::mouseClick(panel()->sbSaveVersionCopy(), Qt::LeftButton);
    const QStringList copies = QDir().entryList({"Notepad (verzia *).text"});
    QCOMPARE(copies.size(), 1);
    QString copyTree = copies.first();
    copyTree.replace(".text", ".tree");
    // Compared with the second save, which differs from both the files on disk and the first
    // version, so a copy of the wrong version would show.
    QCOMPARE(TestFiles::readBytes(copies.first()), second.text);
    QCOMPARE(TestFiles::readBytes(copyTree), second.tree);
    QCOMPARE(TestFiles::readBytes("Notepad.text"), third.text);
    QVERIFY(!QFile::exists("Notepad_BackUp.text"));
    QVERIFY(m_dialogs.messages.last().contains(copies.first()));
}

// `row` is how many times Down is pressed: 0 stays on the newest save, which added section 5, and
// 1 reaches the save before it. `status` is a part of the label's text.
void TestVersionHistory::sectionThatDidNotExist_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("restorable");

    QTest::newRow("the version that added it") << 0 << "rovnaká" << true;
    QTest::newRow("the version before") << 1 << "neexistovala" << false;
}

// Saves once without section 5 and once with it, then opens the panel from within that section.
// The click on the restore button must leave the editor as it was in both rows: in the first the
// texts are equal, in the second the button is disabled.
void TestVersionHistory::sectionThatDidNotExist()
{
    QFETCH(int, row);
    QFETCH(QString, status);
    QFETCH(bool, restorable);
    start();
    moveCaretToEndOf("Text sekcie 1");
    type("x");
    save();
    moveCaretToEndOf("Text sekcie 4");
    // Builds "§   5 Nova" and "Obsah" as two lines after "Text sekcie 4": the title comes first,
    // then Home and the mark before it, then End and the body. The caret ends in section 5, the
    // one openHistory() then shows.
    QTest::keyClick(m_form->memText(), Qt::Key_Return);
    type("Nova");
    QTest::keyClick(m_form->memText(), Qt::Key_Home);
    // The section sign and hard spaces are not ASCII, so type() cannot send them; they go as the
    // text of an event with no known key.
    for (const QChar c : prefix)
        QTest::sendKeyEvent(QTest::Click, m_form->memText(), Qt::Key_unknown, QString(c), {});
    type("5 ");
    QTest::keyClick(m_form->memText(), Qt::Key_End);
    QTest::keyClick(m_form->memText(), Qt::Key_Return);
    type("Obsah");
    save();
    waitForVersions(2);
    openHistory();
    for (int i = 0; i < row; ++i)
        QTest::keyClick(list(), Qt::Key_Down);
    QVERIFY2(panel()->lblSectionStatus()->text().contains(status),
             qPrintable(panel()->lblSectionStatus()->text()));
    QVERIFY(panel()->lblSectionStatus()->text().contains(prefix + "5"));
    QCOMPARE(panel()->sbRestoreSection()->isEnabled(), restorable);
    const QString before = editorText();
    QTest::mouseClick(panel()->sbRestoreSection(), Qt::LeftButton);
    QCOMPARE(editorText(), before);
}

// The first save makes the store while it can be written; waiting for its version keeps that
// recording from failing too. Three more saves then meet a store that refuses writing, and they
// may bring one message between them.
void TestVersionHistory::failedRecordingIsToldOnce()
{
    start();
    moveCaretToEndOf("Text sekcie 1");
    type("a");
    save();
    waitForVersions(1);
    const QString store = recorder()->storePath();
    if (::geteuid() == 0) {
        // Permissions do not stop this user: the folder for packs becomes a file.
        QVERIFY(QDir(store + "/objects/pack").removeRecursively());
        TestFiles::writeBytes(store + "/objects/pack", "");
    }
    QCOMPARE(QProcess::execute("chmod", {"-R", "a-w", store}), 0);
    // Messages are counted from here, so earlier ones do not matter.
    const qsizetype told = m_dialogs.messages.size();
    QString written = "Text sekcie 1a";
    for (const char *letter : {"b", "c", "d"}) {
        type(letter);
        written += letter;
        // Each save is complete whatever the recording does.
        QVERIFY(save().text.contains(written.toUtf8() + "\r\n"));
        // Lets the outcome of this recording arrive before the next save, so the three failures
        // come one after another.
        recorder()->finish();
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(m_dialogs.messages.size(), told + 1);
    // The check above passes as soon as one message is there; this short wait gives a second one
    // time to appear before the count is checked again.
    QTest::qWait(50);
    QCOMPARE(m_dialogs.messages.size(), told + 1);
    QVERIFY2(m_dialogs.messages.last().contains("nepodarilo zaznamenať"),
             qPrintable(m_dialogs.messages.last()));
}

void TestVersionHistory::menuEntryAtTheEndOfFiles()
{
    start();
    QAction *entry = m_form->menus()->action(MainMenus::Entry::VersionHistory);
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_H));
    QAction *backUp = m_form->menus()->action(MainMenus::Entry::BackUp);
    QCOMPARE(backUp->shortcut(),
             QKeySequence(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_S));
    // No other entry of the window has its keys.
    const QList<QAction *> actions = m_form->findChildren<QAction *>();
    // With two enabled actions on the same keys Qt calls the shortcut ambiguous and triggers
    // neither. The entry is itself among the form's children, so it is skipped.
    for (const QAction *other : actions) {
        if (other != entry)
            QVERIFY2(other->shortcut() != entry->shortcut(), qPrintable(other->objectName()));
    }
    // The popup shows it right after "Uložiť ako zálohu".
    QMenu *popup = m_form->menus()->popup();
    const QList<QAction *> top = popup->actions();
    QVERIFY(!top.isEmpty() && top.first()->menu());
    const QList<QAction *> filesMenu = top.first()->menu()->actions();
    const auto at = std::find_if(filesMenu.begin(), filesMenu.end(), [](const QAction *a) {
        return a->objectName() == "pmiVersionHistory";
    });
    // Ruling out the first position makes at - 1 valid in the next check.
    QVERIFY(at != filesMenu.end() && at != filesMenu.begin());
    QCOMPARE((*(at - 1))->objectName(), "pmiBackUp");
    // Qt shows what follows a tab in an action's text in the menu's shortcut column, so the popup
    // can name the keys without a second action claiming them.
    QVERIFY((*at)->text().endsWith("\tCtrl+H"));
    // The menu entry opens the panel as the keys do.
    (*at)->trigger();
    QVERIFY(panel()->isVisible());
}

// Makes main() with a QApplication. The class with Q_OBJECT is defined in a .cpp file, so its moc
// file has to be included after it.
QTEST_MAIN(TestVersionHistory)
#include "tst_versionhistory.moc"
