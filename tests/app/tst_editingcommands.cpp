/*
 * Drives the main window with synthetic key and mouse events and checks what each command leaves
 * behind: text, caret, scroll position, tree, title, history and undo. init() builds a new
 * MainForm in an empty temporary directory for each test, and cleanup() takes it down again. Most
 * tests first put their own lines at the end of the notebook with writeAtEnd(), then send a key
 * and compare text() or blockText() with values taken before it. Tests that open the new-item
 * dialog must call whenDialogShown() before the key that opens it, because their checks come
 * straight after that key.
 */
#include "app/editingwiring.h"
#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/panels/buttoncolumn.h"
#include "app/panels/topicpanel.h"
#include "editing/ui/textcommands.h"
#include "editing/textinserts.h"
#include "editing/ui/linkform.h"
#include "editing/ui/newnotecommand.h"
#include "editing/ui/notebookeditor.h"
#include "navigation/history.h"
#include "navigation/ui/historycontrols.h"
#include "navigation/ui/linkcommands.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "text/notebooktext.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttreeview.h"
#include "tree/link.h"

#include "scripteddialogs.h"
#include "typetext.h"
#include "tests/testfiles.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using TestKeys::typeText;

namespace {

// How a section header begins: a section sign and three hard spaces. An anchor is this prefix and
// the identifier, so prefix + "2.1" names section 2.1.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
const QChar nbsp = u'\u00A0';
// The line of 42 macrons expected under a note's header, in the dialog's preview and after Ctrl+U.
const QString rule(42, QChar(0x00AF));

// Delivers a key click the way X11 does. The key events carry the keypad flag, but Qt's
// shortcut matching there looks the key up without it, so a shortcut registered with
// the flag never matches: for the length of the click such shortcuts are taken off.
// The modifiers go up before the key, as xdotool and many typists let them go.
void x11KeyClick(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // The events go to the widget with the focus, as a real keyboard's would, so the caller must
    // have set the focus to the editor or the tree first.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    // The shortcuts are kept with their actions, so that each one can be put back exactly after
    // the click.
    QList<std::pair<QAction *, QKeySequence>> unmatched;
    const QList<QAction *> actions = window->actions();
    for (QAction *action : actions) {
        const QKeySequence shortcut = action->shortcut();
        if (!shortcut.isEmpty() && (shortcut[0].keyboardModifiers() & Qt::KeypadModifier)) {
            unmatched.append({action, shortcut});
            action->setShortcut({});
        }
    }
    QTest::keyPress(focus, key, modifiers);
    // The release carries at most the keypad flag, so Ctrl, Alt and Shift already read as up when
    // the key itself is let go.
    QTest::keyRelease(focus, key, modifiers & Qt::KeypadModifier);
    // Without this the keypad commands would stay without shortcuts for the rest of the test.
    for (const auto &[action, shortcut] : unmatched)
        action->setShortcut(shortcut);
}

// How a keypad key reaches the form. Headless sends it to the editor with the keypad flag, which
// shortcuts registered with the flag match; X11 goes through x11KeyClick(), where they cannot, so
// the command has to be reached some other way.
enum class Delivery { Headless, X11 };

} // namespace

// Lets the enum be a column of a QTest data table. The macro has to stand at global scope, hence
// after the namespace is closed.
Q_DECLARE_METATYPE(Delivery)

class TestEditingCommands : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init() and cleanup() around each test function, and around each row of a test
    // that has a data table.
    void init();
    void cleanup();

    // QTest pairs a slot with its table by name: the one ending in _data fills the rows, and the
    // test of the same name runs once per row.
    void keypadCommands_data();
    void keypadCommands();
    void treeKeypadKeysOnX11();
    void superscriptLetters();
    void listContinuationIsOneUndoStep_data();
    void listContinuationIsOneUndoStep();
    void listContinuationKeepsCaretInView();
    void commandKeysLetGoInAnyOrder();
    void dateTimeReplacesSelection();
    void underlineAndHardSpace();
    void hardSpaceViewKeepsTextAndUndo();
    void hardSpaceViewFromMenuTakesEveryKey();
    void readOnlySectionBeepsAndRefuses();
    void changeSetsModifiedAndFocusSetsTitle();

    void dialogLayout();
    void newNoteAboveCaretLine();
    void newNoteIsRecordedInHistory();
    void newSubNoteUnderNumberedSection();
    void duplicateAnsweredNoChangesNothing();
    void emptyIdentifierAddsTreeItemOnly();
    void newItemButtonTakesAnyButtonWithModifiers();
    void undoOfNewNoteReturnsToThePlace_data();
    void undoOfNewNoteReturnsToThePlace();
    void f2InEditorRenamesSelectedTreeItem();
    void popupShortcutsAreTheWindowsKeys();

private:
    QPlainTextEdit *editor() const { return m_form->memText(); }
    // The whole notebook as one string. Comparing it before and after a command also catches
    // changes far from the caret.
    QString text() const { return DocumentText(editor()->document()); }
    // Puts `lines` at the end of the notebook and the caret at line `line` column `column`
    // of them, in an ordinary section.
    void writeAtEnd(const QString &lines, int line, int column);
    // The text of the line this many lines below the caret's, or above it when negative. A line
    // that does not exist gives an empty string.
    QString blockText(int offsetFromCaret = 0) const;
    // Runs `act` on the new-item dialog once it is shown.
    void whenDialogShown(std::function<void(LinkForm *)> act);
    // The first node whose link has this anchor, prefix included, or an invalid index when there
    // is none.
    QModelIndex nodeWithAnchor(const QString &anchor) const;
    static void typeInto(QLineEdit *field, const QString &value);
    // The tree as its file holds it: a tab per level, then the node text.
    QStringList treeLines() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    // The working directory belongs to the whole process, so it has to be put back after each
    // test.
    QString m_previousDir;
    // The form gets the address of this object, so it is declared before m_form and is destroyed
    // after it.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<MainForm> m_form;
    // Counts the calls of the beep hook that init() installs; a refused key shows up here.
    int m_beeps = 0;
};

// The temporary directory becomes the current one before the form is built, since the tests name
// their files without a path, as in "Notepad.text". The form is then shown, activated and given
// the focus before any key is sent.
void TestEditingCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Clears the messages, questions and answer of the previous test. The object is assigned to,
    // not replaced, so its address stays the same.
    m_dialogs = ScriptedDialogs();
    m_form = std::make_unique<MainForm>(&m_dialogs);
    m_beeps = 0;
    // Stands in for the real beep, so that a test can tell how many keys were refused.
    m_form->editing()->textCommands()->hooks().beep = [this] { ++m_beeps; };
    m_form->show();
    m_form->activateWindow();
    // Qt matches a window's shortcuts only while that window is active, so without this wait the
    // command keys could go unheard.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
}

// The order matters: the form goes while its directory still exists, and the process leaves the
// directory before it is removed, as some platforms refuse to delete the current one.
void TestEditingCommands::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestEditingCommands::writeAtEnd(const QString &lines, int line, int column)
{
    QTextCursor cursor(editor()->document());
    cursor.movePosition(QTextCursor::End);
    // Read before the insertion, which moves this cursor to the end of the new text.
    const int first = cursor.blockNumber();
    cursor.insertText(lines);
    cursor.setPosition(editor()->document()->findBlockByNumber(first + line).position() + column);
    editor()->setTextCursor(cursor);
    QTest::keyClick(editor(), Qt::Key_Shift); // a key release reads the section
    QVERIFY(!editor()->isReadOnly());
}

QString TestEditingCommands::blockText(int offsetFromCaret) const
{
    return editor()
        ->document()
        ->findBlockByNumber(editor()->textCursor().blockNumber() + offsetFromCaret)
        .text();
}

// Returns at once; `act` runs later, from the event loop that is turning while the dialog is open.
// `act` also has to close the dialog, since the key click that opened it does not come back to the
// test before that.
void TestEditingCommands::whenDialogShown(std::function<void(LinkForm *)> act)
{
    LinkForm *form = m_form->editing()->newNote()->FormLink();
    // The function has to schedule itself again, so it holds a pointer to itself. It is read
    // through the pointer only when it runs, by which time it has been assigned.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [form, act, poll] {
        // Being visible is not enough: until the title field has the focus, keys and the check of
        // its selection could come too early.
        if (form->isVisible() && form->edtTitle()->hasFocus())
            act(form);
        else
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Clears the field with the Delete key, as a user would, so the dialog reacts to the edit. An
// empty `value` only clears the field, which is itself an edit.
void TestEditingCommands::typeInto(QLineEdit *field, const QString &value)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, value);
}

QStringList TestEditingCommands::treeLines() const
{
    QStringList lines;
    // A node on level 2 gets two tabs before its text, so comparing two lists checks order and
    // nesting as well as the texts.
    for (const TreeFile::Node &node : m_form->tvCntData().nodes())
        lines << QString(node.level, u'\t') + node.text;
    return lines;
}

QModelIndex TestEditingCommands::nodeWithAnchor(const QString &anchor) const
{
    ContentModel &model = m_form->tvCntData();
    for (int i = 0; i < model.nodeCount(); ++i) {
        const QModelIndex node = model.indexAt(i);
        // A node's text holds caption and anchor together, as in "Pod:#" and the anchor; ParseLink
        // takes them apart.
        if (LinkCodec::ParseLink(model.nodeText(node)).Anchor == anchor)
            return node;
    }
    return {};
}

void TestEditingCommands::keypadCommands_data()
{
    QTest::addColumn<Delivery>("delivery");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("typed");

    // `points` is the font size expected after the key, starting from the 12 points the test sets:
    // plus gives 13, minus 11, the asterisk goes to 10, and the superscript digit leaves 12. An
    // empty `typed` marks a zoom key.
    const struct
    {
        const char *name;
        Qt::Key key;
        int points;
        QString typed;
    } keys[] = {
        {"zoom in", Qt::Key_Plus, 13, {}},
        {"zoom out", Qt::Key_Minus, 11, {}},
        {"default size", Qt::Key_Asterisk, 10, {}},
        {"superscript two", Qt::Key_2, 12, u"\u00B2"_qs},
    };
    for (const auto &k : keys) {
        for (const Delivery delivery : {Delivery::Headless, Delivery::X11}) {
            QTest::addRow("%s, %s", k.name, delivery == Delivery::X11 ? "X11" : "headless")
                << delivery << int(k.key) << k.points << k.typed;
        }
    }
}

void TestEditingCommands::keypadCommands()
{
    QFETCH(Delivery, delivery);
    QFETCH(int, key);
    QFETCH(int, points);
    QFETCH(QString, typed);

    writeAtEnd("x\n", 0, 1);
    QFont font = editor()->font();
    // A start at 12 differs from the default size of 10, so the "default size" row cannot pass
    // when the key does nothing.
    font.setPointSize(12);
    editor()->setFont(font);
    const QString before = text();
    // The zoom keys take Ctrl; the superscript digits Ctrl and Alt.
    const Qt::KeyboardModifiers modifiers =
        Qt::ControlModifier | Qt::KeypadModifier
        | (typed.isEmpty() ? Qt::NoModifier : Qt::AltModifier);
    if (delivery == Delivery::X11)
        x11KeyClick(m_form.get(), Qt::Key(key), modifiers);
    else
        QTest::keyClick(editor(), Qt::Key(key), modifiers);

    QCOMPARE(editor()->font().pointSize(), points);
    // A key that was not taken as a command would leave its own character here, "x+" for the
    // keypad plus.
    QCOMPARE(blockText(), "x" + typed);
    QCOMPARE(text().size(), before.size() + typed.size());
}

void TestEditingCommands::treeKeypadKeysOnX11()
{
    ContentTreeView *tree = m_form->tvCntText();
    // Section 2 suits both halves of the test: it has children, so the next number below it is
    // known, and deleting it has to be refused.
    const QModelIndex notes = nodeWithAnchor(prefix + "2");
    QVERIFY(notes.isValid());
    const int children = m_form->tvCntData().rowCount(notes);
    QVERIFY(children > 0);
    tree->setCurrentIndex(notes);
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());

    QString proposed;
    whenDialogShown([&proposed](LinkForm *form) {
        // Only noted here and compared after the dialog is closed. With three children under
        // section 2 the proposal would be "2.4".
        proposed = form->edtId()->text();
        QTest::mouseClick(form->btnCancel(), Qt::LeftButton);
    });
    x11KeyClick(m_form.get(), Qt::Key_Plus,
                Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    QCOMPARE(proposed, "2." + QString::number(children + 1));

    // Keypad minus deletes the selected node: one with children is refused.
    m_form->activateWindow();
    // The dialog took the activation from the window, and the next shortcut needs it back.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    tree->setCurrentIndex(notes);
    tree->setFocus();
    QTRY_VERIFY(tree->hasFocus());
    x11KeyClick(m_form.get(), Qt::Key_Minus, Qt::KeypadModifier);
    // The list is compared whole, so the cancelled dialog before it must not have left a message
    // either.
    QCOMPARE(m_dialogs.messages, QStringList{"Zmazať sa dá len prázdna položka"});
}

// Ctrl+Alt and a letter types its superscript form. Q leaves the text as it was, so only the signs
// for A and Z follow "note". Each sign is an undo step of its own: one Ctrl+Z takes back Z and
// keeps A.
void TestEditingCommands::superscriptLetters()
{
    writeAtEnd("note\n", 0, 4);
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(editor(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(blockText(), u"note\u1D43\u1DBB"_qs);
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(blockText(), u"note\u1D43"_qs);
}

void TestEditingCommands::listContinuationIsOneUndoStep_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("caretColumn");

    // In every row the caret ends at the end of the new line, even when text moved down with it:
    // "2.  bread" has 9 characters and the caret is at 9.
    const int ctrl = Qt::ControlModifier;
    // "  9. " and "  10." are both five characters long: the second digit takes the place of the
    // space, so the items stay aligned.
    QTest::newRow("Ctrl+Enter") << "  9. Milk" << 9 << ctrl << "  9. Milk" << "  10." << 5;
    QTest::newRow("keypad Enter") << "a) one" << 6 << (ctrl | int(Qt::KeypadModifier)) << "a) one"
                                  << "b) " << 3;
    QTest::newRow("in the middle") << "1. Milk bread" << 7 << ctrl << "1. Milk" << "2.  bread"
                                   << 9;
    // With Shift the new line belongs to the same item: the tab is kept and two spaces stand in
    // for "- ".
    QTest::newRow("Shift+Ctrl+Enter") << "\t- text" << 7 << (ctrl | int(Qt::ShiftModifier))
                                      << "\t- text" << "\t  " << 3;
    // With Alt the whole line is repeated with its number raised by one.
    QTest::newRow("Ctrl+Alt+Enter") << "Room 7" << 6 << (ctrl | int(Qt::AltModifier)) << "Room 7"
                                    << "Room 8" << 6;
}

void TestEditingCommands::listContinuationIsOneUndoStep()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(int, modifiers);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, caretColumn);

    writeAtEnd(line + "\n", 0, column);
    const QString before = text();
    // Qt has two key codes here: Key_Enter is the one on the keypad, Key_Return the main one.
    const Qt::Key key =
        (modifiers & Qt::KeypadModifier) ? Qt::Key_Enter : Qt::Key_Return;
    QTest::keyClick(editor(), key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(blockText(-1), first);
    QCOMPARE(blockText(), second);
    QCOMPARE(editor()->textCursor().positionInBlock(), caretColumn);

    // The line break and the new marker have to go together; two separate steps would leave an
    // empty line after this one undo.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), before);
}

void TestEditingCommands::listContinuationKeepsCaretInView()
{
    writeAtEnd("12. Item\nnext\n", 0, 8);
    const QTextCursor at = editor()->textCursor();
    // Going to the start scrolls the view to the top. Setting the old cursor again then scrolls
    // only as far as needed, which leaves its line at the bottom edge.
    editor()->moveCursor(QTextCursor::Start);
    editor()->setTextCursor(at); // the line is the last one shown
    // The vertical bar of a QPlainTextEdit counts lines, not pixels, so a difference of 1 below
    // means one line.
    QScrollBar *bar = editor()->verticalScrollBar();
    const int scroll = bar->value();
    // If the text fitted into the view, nothing would scroll and the test would prove nothing.
    QVERIFY(scroll > 0);
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(blockText(), "13. ");
    // The view moves by the new line only, and shows the caret.
    QCOMPARE(bar->value(), scroll + 1);
    QVERIFY(editor()->viewport()->rect().contains(editor()->cursorRect()));
}

void TestEditingCommands::commandKeysLetGoInAnyOrder()
{
    // As xdotool and many typists do: the modifiers go up before the key.
    writeAtEnd("1. Milk\n", 0, 7);
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // The events are sent one by one because keyClick() releases the key with its modifiers still
    // set, which is the very order this test is not about.
    QTest::keyPress(editor(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(editor(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyRelease(editor(), Qt::Key_Control, Qt::NoModifier);
    QTest::keyRelease(editor(), Qt::Key_Return, Qt::NoModifier);
    QTest::keyPress(editor(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(editor(), Qt::Key_Alt, ctrlAlt);
    QTest::keyPress(editor(), Qt::Key_B, ctrlAlt);
    QTest::keyRelease(editor(), Qt::Key_Control, Qt::AltModifier);
    QTest::keyRelease(editor(), Qt::Key_Alt, Qt::NoModifier);
    QTest::keyRelease(editor(), Qt::Key_B, Qt::NoModifier);
    // Each command must have run exactly once: one new item and one superscript b, with nothing
    // lost or doubled when the late releases arrive.
    QCOMPARE(blockText(-1), "1. Milk");
    QCOMPARE(blockText(), u"2. \u1D47"_qs);
}

void TestEditingCommands::dateTimeReplacesSelection()
{
    const QDateTime when(QDate(2026, 12, 15), QTime(6, 5, 4));
    // The clock is fixed, so the expected text can be worked out from the same moment below.
    m_form->editing()->textCommands()->hooks().now = [when] { return when; };
    writeAtEnd("Dnes: XXX.\n", 0, 6);
    // Gives the undo check a step of typing before the date. The caret moves from column 6 to 9,
    // and the three characters selected next are "XXX".
    QTest::keyClicks(editor(), "je ");
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(cursor.position() + 3, QTextCursor::KeepAnchor);
    editor()->setTextCursor(cursor);
    QTest::keyClick(editor(), Qt::Key_D, Qt::ControlModifier);
    const QString date = TextInserts::DateTimeText(when, QLocale());
    QCOMPARE(blockText(), "Dnes: je " + date + ".");
    QCOMPARE(editor()->textCursor().positionInBlock(), 9 + date.size());

    // One undo takes the date away, not the typing before it.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(blockText(), "Dnes: je XXX.");
}

void TestEditingCommands::underlineAndHardSpace()
{
    writeAtEnd("Title\nnext\n", 0, 2);
    const QString before = text();
    // The caret stands inside "Title", yet the line must not be split: the rule goes on a line of
    // its own below it, and the caret goes there too.
    QTest::keyClick(editor(), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(blockText(-1), "Title");
    QCOMPARE(blockText(), rule);
    QCOMPARE(blockText(1), "next");
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), before);

    // Home makes the column certain whatever the undo left, so the hard space falls after "Ti".
    QTest::keyClick(editor(), Qt::Key_Home);
    QTest::keyClick(editor(), Qt::Key_Right);
    QTest::keyClick(editor(), Qt::Key_Right);
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(blockText(), "Ti" + QString(nbsp) + "tle");
}

void TestEditingCommands::hardSpaceViewKeepsTextAndUndo()
{
    writeAtEnd("a" + QString(nbsp) + "b\n", 0, 3);
    QTest::keyClicks(editor(), "cd");
    const QString before = text();
    const auto *marks = qobject_cast<NotebookEditor *>(editor());
    QVERIFY(marks);
    QVERIFY(!marks->hardSpacesMarked());

    // The hard space's cell: between the right edge of "a" and the left edge of "b".
    QTextCursor cursor = editor()->textCursor();
    cursor.setPosition(editor()->textCursor().block().position() + 1);
    // Moved two pixels to the right, to keep the ink of "a" out, and made two pixels wider than
    // the caret, whose rectangle is too narrow to catch a mark.
    const QRect cell = editor()->cursorRect(cursor).adjusted(2, 0, 4, 0);
    const auto inkInCell = [this, cell] {
        // grab() draws the whole widget, frame included, while the caret's rectangle is in
        // viewport coordinates, so the corner is mapped first.
        const QImage image = editor()->grab(
            QRect(editor()->viewport()->mapTo(editor(), cell.topLeft()), cell.size())).toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // The count without marks is the measure for the later ones, so the cell need not be quite
    // empty.
    const int plain = inkInCell();

    QTest::keyClick(editor(), Qt::Key_Space, Qt::AltModifier);
    QVERIFY(marks->hardSpacesMarked());
    // The key and the menu entry must share one state, so the entry has to show the change made by
    // the key. Below, the entry is used to switch the marks off again.
    QVERIFY(m_form->menus()->action(MainMenus::Entry::PopupHardSpaceVisible)->isChecked());
    QCOMPARE(text(), before);
    QVERIFY(inkInCell() > plain);

    m_form->menus()->action(MainMenus::Entry::PopupHardSpaceVisible)->trigger();
    QVERIFY(!marks->hardSpacesMarked());
    QVERIFY(!m_form->menus()->action(MainMenus::Entry::PopupHardSpaceVisible)->isChecked());
    QCOMPARE(text(), before);
    QCOMPARE(inkInCell(), plain);
    QVERIFY(!editor()->isReadOnly());

    // The typing before the two toggles is still one undo away.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(blockText(), "a" + QString(nbsp) + "b");
}

void TestEditingCommands::hardSpaceViewFromMenuTakesEveryKey()
{
    // Chosen from the menu, the toggle comes with no key release: the letters typed
    // right after it go in, the first one too.
    writeAtEnd("ab\n", 0, 2);
    QAction *shown = m_form->menus()->action(MainMenus::Entry::PopupHardSpaceVisible);
    shown->trigger();
    QVERIFY(shown->isChecked());
    QTest::keyClicks(editor(), "cd");
    QCOMPARE(blockText(), "abcd");
    shown->trigger();
    QVERIFY(!shown->isChecked());
    QTest::keyClicks(editor(), "e");
    QCOMPARE(blockText(), "abcde");
    // A refused letter would have beeped, so this tells that none was turned away.
    QCOMPARE(m_beeps, 0);

    // A protected section stays protected while the marks are shown.
    m_form->menus()->action(MainMenus::Entry::About)->trigger();
    QVERIFY(editor()->isReadOnly());
    shown->trigger();
    QVERIFY(editor()->isReadOnly());
    shown->trigger();
    QVERIFY(editor()->isReadOnly());
}

void TestEditingCommands::readOnlySectionBeepsAndRefuses()
{
    m_form->menus()->action(MainMenus::Entry::About)->trigger(); // section 0: protected
    QVERIFY(editor()->isReadOnly());
    const QString before = text();

    // Moving the caret, a modifier alone and F1 change no text, so they must stay silent even in a
    // protected section.
    QTest::keyClick(editor(), Qt::Key_Left);
    QTest::keyClick(editor(), Qt::Key_Shift);
    QTest::keyClick(editor(), Qt::Key_F1);
    QCOMPARE(m_beeps, 0);
    QTest::keyClick(editor(), Qt::Key_X);
    QCOMPARE(m_beeps, 1);
    // The editing commands are refused the same way as a plain letter, one beep each: 1 after X,
    // then 3.
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(m_beeps, 3);
    // For these three only the unchanged text is checked, not the beeps.
    QTest::keyClick(editor(), Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(editor(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(text(), before);
    QVERIFY(!m_form->editorState().Notebook->isModified());
}

void TestEditingCommands::changeSetsModifiedAndFocusSetsTitle()
{
    QVERIFY(!m_form->editorState().Notebook->isModified());
    QLabel *title = m_form->pnlTopic()->lblNoteTitle();
    const QString first = title->text();
    writeAtEnd("x\n", 0, 0);
    QVERIFY(m_form->editorState().Notebook->isModified());

    // The caret moved by the program into another section; focus brings the title.
    m_form->tvCntText()->setFocus();
    // The focus has to leave first: setting it on a widget that already has it sends no focus
    // event, and that event is what is tested.
    QTRY_VERIFY(!editor()->hasFocus());
    QTextCursor cursor = editor()->textCursor();
    // Just past the protected text, in the section whose title was shown when the form opened.
    cursor.setPosition(m_form->readOnlyPrefix().size() + 1);
    editor()->setTextCursor(cursor);
    // Written after the caret was moved, so only the arrival of the focus can bring the right
    // title back.
    title->setText("stale");
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    QCOMPARE(title->text(), first);
}

void TestEditingCommands::dialogLayout()
{
    // The dialog exists before it is first opened, with a caption of its own; Ctrl+N changes the
    // caption, as checked further down.
    LinkForm *form = m_form->editing()->newNote()->FormLink();
    QCOMPARE(form->windowTitle(), u"Nová téma"_qs);
    QCOMPARE(form->size(), QSize(LinkForm::ClientWidth, LinkForm::ClientHeight));
    QCOMPARE(form->btnCancel()->text(), "Storno");
    QCOMPARE(form->lblUnderline()->text(), rule);

    // The values are collected while the dialog is open and compared later. A failing QCOMPARE
    // returns from the function it stands in, so inside the lambda it would skip the click on
    // Cancel and leave the dialog open.
    QString caption, shownHeader, typedHeader, selected;
    whenDialogShown([&](LinkForm *form) {
        caption = form->windowTitle();
        shownHeader = form->lblNoteHeader1()->text();
        selected = form->edtTitle()->selectedText();
        typeInto(form->edtTitle(), "Dva slova");
        // The leading space must not reach the header: the preview is expected to read "9" right
        // after the prefix. The space in the title turns into a hard space.
        typeInto(form->edtId(), " 9");
        typedHeader = form->lblNoteHeader1()->text();
        QTest::mouseClick(form->btnCancel(), Qt::LeftButton);
    });
    const QString before = text();
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(caption, u"Nová poznámka"_qs);
    QCOMPARE(shownHeader, prefix + "4");
    QCOMPARE(selected, QString());
    QCOMPARE(typedHeader, prefix + "9 Dva" + nbsp + "slova");
    QCOMPARE(text(), before);
    QVERIFY(m_dialogs.messages.isEmpty());
}

void TestEditingCommands::newNoteAboveCaretLine()
{
    writeAtEnd("first\nsecond\n", 1, 3);
    const QString before = text();
    const int nodes = m_form->tvCntData().nodeCount();
    whenDialogShown([](LinkForm *form) {
        QTest::keyClicks(form->edtTitle(), "Moja vec");
        QTest::keyClicks(form->memTopic(), "Prvy riadok");
        QTest::mouseClick(form->btnOk(), Qt::LeftButton);
    });
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);

    const QString header = prefix + "4 Moja" + nbsp + "vec";
    QCOMPARE(blockText(-1), "first");
    QCOMPARE(blockText(), header);
    QCOMPARE(blockText(1), rule);
    QCOMPARE(blockText(2), u"Prvy riadok"_qs);
    QCOMPARE(blockText(3), "second");
    // The command leaves the sign and number of the header selected, without the title.
    QCOMPARE(editor()->textCursor().selectedText(), prefix + "4");
    // The note also adds two empty lines at the very end of the notebook, and the single undo
    // below has to take those back as well.
    QVERIFY(text().endsWith("second\n\n\n"));
    QCOMPARE(m_form->pnlTopic()->lblNoteTitle()->text(), "Moja" + QString(nbsp) + "vec");
    QVERIFY(m_form->cbTopicList().items.contains(prefix + "4"));
    QCOMPARE(m_form->tvCntData().nodeCount(), nodes + 1);
    const QModelIndex node = nodeWithAnchor(prefix + "4");
    QCOMPARE(m_form->tvCntData().caption(node), "Moja" + QString(nbsp) + "vec");

    // Saved and read back: the file holds the header with hard spaces and CR LF.
    QVERIFY(m_form->NotebookSave("Notepad"));
    const QByteArray bytes = TestFiles::readBytes("Notepad.text");
    QVERIFY(bytes.contains(("first\r\n" + header + "\r\n" + rule + "\r\nPrvy riadok\r\nsecond")
                               .toUtf8()));
    QVERIFY(TestFiles::readBytes("Notepad.tree")
                .contains(("Moja" + QString(nbsp) + "vec:#" + prefix + "4").toUtf8()));

    // One undo takes the whole note away.
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), before);
}

void TestEditingCommands::newNoteIsRecordedInHistory()
{
    // A reference to the live history, so each later check sees its current state.
    const History &history = m_form->links()->history()->history();
    QLabel *title = m_form->pnlTopic()->lblNoteTitle();
    // Section 2, then its contents line to 2.1 followed with F9: both recorded.
    QTest::keyClick(editor(), Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(editor(), Qt::Key_Down);
    QTest::keyClick(editor(), Qt::Key_Down);
    QTest::keyClick(editor(), Qt::Key_F9);
    const QString contacts = blockText();
    QVERIFY(contacts.startsWith(prefix + "2.1 "));
    const QString contactsTitle = title->text();
    // Two lines further down is still section 2.1. This takes the caret off the header, so the
    // later step back shows that it returns to the header line.
    QTest::keyClick(editor(), Qt::Key_Down);
    QTest::keyClick(editor(), Qt::Key_Down);
    QCOMPARE(title->text(), contactsTitle);
    const int entries = int(history.entries().size());
    QVERIFY(history.entries().last().endsWith(u'#' + prefix + "2.1"));

    whenDialogShown([](LinkForm *form) {
        QTest::keyClicks(form->edtTitle(), "Nova vec");
        QTest::keyClick(form->edtTitle(), Qt::Key_Return);
    });
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(blockText(), prefix + "4 Nova" + nbsp + "vec");
    QCOMPARE(title->text(), "Nova" + QString(nbsp) + "vec");
    QCOMPARE(history.entries().size(), entries + 1);
    // The position counts from 1, so on the newest entry it equals the number of entries. Going
    // back lowers it by one, and going forward adds no entry.
    QCOMPARE(history.HistPos(), entries + 1);
    QVERIFY(history.entries().last().endsWith(u'#' + prefix + "4"));

    // Back: the section the caret was in before the note, then forward to the note.
    // (the offscreen platform gives the window no activation back after the dialog, as
    // a window manager does)
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QTest::keyClick(editor(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(blockText(), contacts);
    QCOMPARE(title->text(), contactsTitle);
    QCOMPARE(history.HistPos(), entries);
    QTest::keyClick(editor(), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(blockText(), prefix + "4 Nova" + nbsp + "vec");
    QCOMPARE(history.entries().size(), entries + 1);
}

void TestEditingCommands::newSubNoteUnderNumberedSection()
{
    const QModelIndex contacts = nodeWithAnchor(prefix + "2");
    const int children = m_form->tvCntData().rowCount(contacts);
    // The parent comes from the node selected in the tree, while the caret stands elsewhere, at
    // the end of the notebook.
    m_form->tvCntText()->setCurrentIndex(contacts);
    writeAtEnd("x\n", 0, 0);
    whenDialogShown([](LinkForm *form) {
        QTest::keyClicks(form->edtTitle(), "Pod");
        QTest::keyClick(form->edtTitle(), Qt::Key_Return);
    });
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);

    const QString identifier = "2." + QString::number(children + 1);
    QCOMPARE(blockText(), prefix + identifier + " Pod");
    QCOMPARE(m_form->tvCntData().rowCount(contacts), children + 1);
    // The new node comes last among its siblings. Rows count from 0, so the old number of children
    // is its row.
    const QModelIndex last = m_form->tvCntData().index(children, 0, contacts);
    QCOMPARE(m_form->tvCntData().nodeText(last), "Pod:#" + prefix + identifier);
}

void TestEditingCommands::duplicateAnsweredNoChangesNothing()
{
    writeAtEnd("x\n", 0, 0);
    const QString before = text();
    const QList<TreeFile::Node> nodes = m_form->tvCntData().nodes();
    // Set before the dialog opens, as the question about the identifier 2.1, which is already
    // taken, comes while OK is being handled.
    m_dialogs.answer = Answer::No;
    whenDialogShown([](LinkForm *form) {
        typeInto(form->edtId(), "2.1");
        QTest::mouseClick(form->btnOk(), Qt::LeftButton);
    });
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_dialogs.questions, QStringList{u"Vložiť novú poznámku?"_qs});
    QCOMPARE(text(), before);
    QCOMPARE(m_form->tvCntData().nodes().size(), nodes.size());
}

void TestEditingCommands::emptyIdentifierAddsTreeItemOnly()
{
    writeAtEnd("x\n", 0, 0);
    const QString before = text();
    const int nodes = m_form->tvCntData().nodeCount();
    whenDialogShown([](LinkForm *form) {
        typeInto(form->edtId(), ""); // both empty while typing: the warning
        QTest::mouseClick(form->btnOk(), Qt::LeftButton);
    });
    QTest::keyClick(editor(), Qt::Key_N, Qt::ControlModifier);
    const QString warning = u"Nie je zadaný identifikátor ani názov"_qs;
    // The first warning comes when the field is cleared while the title is empty too, the second
    // on OK.
    QCOMPARE(m_dialogs.messages, QStringList({warning, warning}));
    // No header or rule goes in, only the two line ends, while the tree gets a node whose anchor
    // is the bare prefix.
    QCOMPARE(text(), before + "\n\n");
    QCOMPARE(m_form->tvCntData().nodeCount(), nodes + 1);
    QVERIFY(nodeWithAnchor(prefix).isValid());
}

void TestEditingCommands::newItemButtonTakesAnyButtonWithModifiers()
{
    const QModelIndex notes = nodeWithAnchor(prefix + "2");
    m_form->tvCntText()->setCurrentIndex(notes);
    QString proposed;
    whenDialogShown([&proposed](LinkForm *form) {
        proposed = form->edtId()->text();
        QTest::keyClick(form, Qt::Key_Escape);
    });
    QToolButton *button = m_form->pnlCntBttn()->sbNewItem();
    QTest::mousePress(button, Qt::RightButton);
    // Shift is held only at the release, so the modifiers have to be read then. They ask for an
    // item below the selected one, hence a proposal that starts with "2.".
    QTest::mouseRelease(button, Qt::RightButton, Qt::ShiftModifier);
    // The dialog may open only after the click has returned, so the result is waited for.
    QTRY_VERIFY(!proposed.isEmpty());
    QCOMPARE(proposed, "2." + QString::number(m_form->tvCntData().rowCount(notes) + 1));
}

void TestEditingCommands::undoOfNewNoteReturnsToThePlace_data()
{
    QTest::addColumn<bool>("subNote");
    QTest::newRow("note") << false;
    QTest::newRow("sub-note") << true;
}

void TestEditingCommands::undoOfNewNoteReturnsToThePlace()
{
    QFETCH(bool, subNote);
    // A long stretch above the caret, so the view is scrolled down when the note comes.
    QString lines;
    for (int i = 0; i < 80; ++i)
        lines += "line " + QString::number(i) + "\n";
    writeAtEnd(lines, 60, 3);
    editor()->ensureCursorVisible();
    const QModelIndex notes = nodeWithAnchor(prefix + "2");
    if (subNote)
        m_form->tvCntText()->setCurrentIndex(notes);
    // A persistent index follows its node while rows come and go, so it can still be compared
    // after the note was added and taken away.
    const QPersistentModelIndex selectedBefore = m_form->tvCntText()->currentIndex();
    const QString before = text();
    const QStringList nodesBefore = treeLines();
    const int caret = editor()->textCursor().position();
    const int scroll = editor()->verticalScrollBar()->value();
    QVERIFY(scroll > 0);
    QLabel *title = m_form->pnlTopic()->lblNoteTitle();
    const QString titleBefore = title->text();

    whenDialogShown([](LinkForm *form) {
        QTest::keyClicks(form->edtTitle(), "Vec");
        QTest::mouseClick(form->btnOk(), Qt::LeftButton);
    });
    QTest::keyClick(editor(), Qt::Key_N,
                    subNote ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    const QString header = blockText();
    QVERIFY(header.endsWith(" Vec"));
    // Kept for the redo, which has to give back the very same text.
    const QString afterNote = text();
    QCOMPARE(m_form->tvCntData().nodeCount(), int(nodesBefore.size()) + 1);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    editor()->setFocus();

    // One Ctrl+Z takes back the whole command: the text, the tree item, and the caret,
    // the view and the title go back to where they were.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(text(), before);
    // The caret is waited for, as it may be put back only after the undo itself has changed the
    // text.
    QTRY_COMPARE(editor()->textCursor().position(), caret);
    QCOMPARE(editor()->verticalScrollBar()->value(), scroll);
    QCOMPARE(title->text(), titleBefore);
    QVERIFY(!editor()->isReadOnly());
    QCOMPARE(treeLines(), nodesBefore);
    QCOMPARE(QPersistentModelIndex(m_form->tvCntText()->currentIndex()), selectedBefore);

    // Redo brings both back, the header selected as the command left it.
    QTest::keySequence(editor(), QKeySequence::Redo);
    QCOMPARE(text(), afterNote);
    QTRY_COMPARE(blockText(), header);
    QCOMPARE(m_form->tvCntData().nodeCount(), int(nodesBefore.size()) + 1);
    QCOMPARE(title->text(), u"Vec"_qs);

    // And undone again, the next letter goes in where the caret was.
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(editor()->textCursor().position(), caret);
    QTest::keyClicks(editor(), "x");
    QCOMPARE(blockText(), u"linxe 60"_qs);
    // The letter typed after the undo must change the text only and not bring the tree item back.
    QCOMPARE(treeLines(), nodesBefore);
}

void TestEditingCommands::f2InEditorRenamesSelectedTreeItem()
{
    // The popup shows F2 beside the command; pressed in the editor it renames the
    // selected tree item in place.
    QAction *renameEntry = m_form->menus()->action(MainMenus::Entry::PopupRenameItem);
    QVERIFY(renameEntry->text().endsWith("\tF2"));
    const QModelIndex notes = nodeWithAnchor(prefix + "2");
    m_form->tvCntText()->setCurrentIndex(notes);
    editor()->setFocus();
    QTRY_VERIFY(editor()->hasFocus());
    QTest::keyClick(editor(), Qt::Key_F2);
    // The field for renaming in place is found through the focus; the check after the next one
    // makes sure that it belongs to the tree and is not some other line edit.
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(field);
    QVERIFY(m_form->tvCntText()->isAncestorOf(field));
    field->selectAll();
    typeText(field, u"Zápisky"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(m_form->tvCntData().caption(notes), u"Zápisky"_qs);
    const TLink link = LinkCodec::ParseLink(m_form->tvCntData().nodeText(notes));
    QCOMPARE(link.Caption, u"Zápisky"_qs);
    // Only the caption changes. The anchor has to stay, or the item would no longer lead to
    // section 2.
    QCOMPARE(link.Anchor, prefix + "2");
}

void TestEditingCommands::popupShortcutsAreTheWindowsKeys()
{
    // Every key the popup menu shows beside an entry is a key of the window for an
    // entry of the same caption (the keypad keys and "Alt+klik" are written in words).
    QMap<QString, QKeySequence> windowKeys;
    const QList<QAction *> actions = m_form->actions();
    for (const QAction *action : actions) {
        if (!action->shortcut().isEmpty())
            windowKeys.insert(action->text(), action->shortcut());
    }
    int checked = 0;
    const QList<QAction *> submenus = m_form->menus()->popup()->actions();
    for (const QAction *submenu : submenus) {
        // Only entries inside submenus are compared; entries directly in the popup are passed
        // over.
        if (!submenu->menu())
            continue;
        const QList<QAction *> entries = submenu->menu()->actions();
        for (const QAction *entry : entries) {
            const QStringList parts = entry->text().split(u'\t');
            // An entry's text is its caption, a tab and the key, so an entry without a key gives
            // one part and is skipped.
            if (parts.size() != 2 || parts[1].contains("Num") || parts[1].contains("klik"))
                continue;
            QVERIFY2(windowKeys.contains(parts[0]), qPrintable(parts[0]));
            // The portable form reads key names the same in every language of the system.
            QCOMPARE(windowKeys.value(parts[0]),
                     QKeySequence::fromString(parts[1], QKeySequence::PortableText));
            ++checked;
        }
    }
    // Guards against a loop that skipped nearly everything and so passed without comparing.
    QVERIFY(checked > 20);
}

// Supplies main() with the application object and runs the private slots. The class is declared in
// a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestEditingCommands)
#include "tst_editingcommands.moc"
