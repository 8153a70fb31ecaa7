/*
 * Drives a whole MainForm with simulated mouse and key input and checks where links lead: to a
 * section of the text, a footnote, a program or a document. init() gives each test a fresh
 * temporary folder as current directory, writes a small notebook there and opens it; tests that
 * need other content replace the form through openBuiltInNotebook() or openOwnNotebook(). Scripted
 * dialogs answer the questions, and a recording opener notes a target instead of starting it.
 * Results are read back from the caret line, the selection, the title, the history and the saved
 * files.
 */
#include "app/editingwiring.h"
#include "app/mainform.h"
#include "app/mainmenus.h"
#include "editing/ui/linkform.h"
#include "editing/ui/newnotecommand.h"
#include "app/panels/topicpanel.h"
#include "navigation/history.h"
#include "navigation/ui/hintform.h"
#include "navigation/ui/historycontrols.h"
#include "navigation/ui/linkcommands.h"
#include "navigation/ui/navigator.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttreeview.h"
#include "tree/desktopopener.h"
#include "tree/link.h"
#include "tree/linktargets.h"
#include "scripteddialogs.h"
#include "typetext.h"
#include "tests/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

using TestKeys::typeText;

namespace {

const QString nbsp = QStringLiteral(u"\u00A0");
// Four characters, a section sign and three hard spaces, that stand before the identifier in a
// section header and in the targets of the tree. The identifier of a header therefore starts at
// column 4.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
// The line above the footnotes; writeNotebook() puts the footnote "a)" right below it.
const QString macrons = QString(42, u'\u00AF');

// Takes the place of the desktop: targets are noted in the order they arrive and nothing is
// started, so a test can compare the whole list.
class RecordingOpener : public DesktopOpener
{
public:
    void open(const QString &target) override { opened << target; }
    QStringList opened;
};

// Writes UTF-8 with CRLF line ends. The text must hold bare "\n", since an existing "\r\n" would
// become "\r\r\n". A failed open fails the test but returns only from this helper.
void writeFile(const QString &name, const QString &text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(text).replace("\n", "\r\n").toUtf8());
}

// Keeps the CRLF line ends as stored, so the result compares with another readFile() and not with
// the string given to writeFile(). A file that cannot be opened reads as empty.
QString readFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The file names are relative, so the test's folder must already be the current directory. The
// sections are 0, 1, 2, 2.1 and F1. Section 1 holds a contents line ending in ":#2.1", two tree
// names in a list, a program name and a word with a footnote mark; section F1 holds a line that
// begins with the identifier 2.1.
void writeNotebook()
{
    writeFile("Notepad.text",
              prefix + "0 O programe\nO programe.\n\n"
                  + prefix + "1 Obsah\n  Kontakty" + QString(20, u'.') + ":#2.1\n"
                  + u"napr.: Poznámky, Manuál\nspusti Calc.exe teraz\n"_qs
                  + u"vid slovo\u1D43 tu\n\n"_qs + macrons + "\n" + nbsp + nbsp + "a)" + nbsp
                  + nbsp + "Poznámka pod čiarou.\n\n"
                  + prefix + u"2 Poznámky\nMoje poznámky.\n\n"_qs
                  + prefix + "2.1 Kontakty\nJán\n\n"
                  + prefix + u"F1 Manuál\n"_qs + nbsp + nbsp + nbsp + "2.1" + nbsp + nbsp
                  + "Kontakty\nPomoc.\n");
    // A tab puts an item one level down. indexAt() counts from 0 through all levels: O programe,
    // Obsah, Manuál, Poznámky, Kontakty. index(1, 0) counts the top level alone and so gives
    // Poznámky.
    writeFile("Notepad.tree", "O programe:#" + prefix + "0\n"
                                  "\tObsah:#" + prefix + "1\n"
                                  u"\tManuál:#"_qs + prefix + "F1\n"
                                  u"Poznámky:#"_qs + prefix + "2\n"
                                  "\tKontakty:#" + prefix + "2.1\n");
    writeFile("Notepad.bmp", "BM");
}

} // namespace

class TestTextLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void doubleClickFollows_data();
    void doubleClickFollows();
    void f9FollowsLineWithoutSelection();
    void programGoesToOpenerUnrecorded();
    void footnoteMarkSelectsFootnote();
    void altPressLiftsProtection();
    void menuEntryLiftsProtection();
    void ctrlReleaseAddsSection();
    void historyKeysArrowsAndHints();
    void oneEntryHidesBothHints();
    void titleClickAndWordWrapReturnToPlace();
    void typingAboveVersionIsRefused();
    void backspaceAndDropIntoPrefixAreRefused();
    void saveWithHardSpacesShown();
    void noteTitleWithReservedUnitsLeadsToNote_data();
    void noteTitleWithReservedUnitsLeadsToNote();
    void clickFollowingNothingSetsCurrentLink_data();
    void clickFollowingNothingSetsCurrentLink();
    void programLineRunsTheNameAlone_data();
    void programLineRunsTheNameAlone();
    void relativeTargetsKeepTheirDots_data();
    void relativeTargetsKeepTheirDots();
    void programRunsOnlyAfterYes();
    void treeKeysNeverRunPrograms();

private:
    // Opens a notebook of its own in the folder "kniha": section 2 holds `notes`, the tree
    // item of section 2 has the children `children` (node texts, one per line). Beside it
    // lies the executable script "nástroj.sh", and one folder up a document "iný.txt".
    void openOwnNotebook(const QString &notes, const QStringList &children);
    // The place of `word` in the first line that starts with `lineStart`; -1 without one.
    int positionOf(const QString &lineStart, const QString &word) const;
    void doubleClick(const QString &lineStart, const QString &word);
    QPoint pointAt(int position) const;
    QString caretLine() const;
    QString title() const;
    // Returns the list by value, so one taken before a click can be compared with the one after
    // it.
    QStringList history() const { return m_form->links()->history()->history().entries(); }
    void hover(QWidget *widget);
    // Puts the caret into the first line that starts with `lineStart`, at `word`.
    void caretAt(const QString &lineStart, const QString &word);
    // The built-in notebook, written afresh and opened.
    void openBuiltInNotebook();

    std::unique_ptr<QTemporaryDir> m_dir;
    // The directory from before init(). cleanup() goes back to it even when openOwnNotebook() has
    // moved on into "kniha".
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
    RecordingOpener m_opener;
    // Declared last and so destroyed first, as it is built with the addresses of m_dialogs and
    // m_opener.
    std::unique_ptr<MainForm> m_form;
};

// The order matters: the folder becomes current before the notebook is written by relative names,
// and the notebook is there before the form that opens it is built.
void TestTextLinks::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // Drops the questions and the answer left by the test before. A fresh object answers yes,
    // which programGoesToOpenerUnrecorded() relies on.
    m_dialogs = ScriptedDialogs();
    m_opener.opened.clear();
    writeNotebook();
    m_form = std::make_unique<MainForm>(&m_dialogs, &m_opener);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Tests click on items through visualRect(), which is empty for an item inside a collapsed
    // parent.
    m_form->tvCntText()->expandAll();
}

// Undoes init() backwards: the form goes while its folder still exists, and the folder is no
// longer the current directory when m_dir deletes it with its content.
void TestTextLinks::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

// A block is one line of the text, however many rows it takes on screen when wrapped.
QString TestTextLinks::caretLine() const
{
    return m_form->memText()->textCursor().block().text();
}

QString TestTextLinks::title() const
{
    return m_form->pnlTopic()->lblNoteTitle()->text();
}

// Gives viewport coordinates for a mouse event. The caret really moves to `position`, because that
// is how the editor is made to scroll there, so callers must not count on the caret staying where
// it was.
QPoint TestTextLinks::pointAt(int position) const
{
    QPlainTextEdit *editor = m_form->memText();
    QTextCursor at(editor->document());
    at.setPosition(position);
    editor->setTextCursor(at);
    editor->ensureCursorVisible();
    // Inside the character after the position, so the click lands on it.
    return editor->cursorRect(at).center() + QPoint(3, 0);
}

// A real double click on `word` in the first line that starts with `lineStart`.
int TestTextLinks::positionOf(const QString &lineStart, const QString &word) const
{
    // The search ends at the first line with that start. A word missing there gives -1 even if a
    // later line with the same start holds it.
    QTextBlock block = m_form->memText()->document()->begin();
    while (block.isValid() && !block.text().startsWith(lineStart))
        block = block.next();
    const int column = block.isValid() ? int(block.text().indexOf(word)) : -1;
    return column >= 0 ? block.position() + column : -1;
}

// The clicks go to the viewport, the widget in which a QPlainTextEdit receives its mouse events. A
// word that is not found fails the test and skips the clicks, but the calling test runs on after
// this helper returns.
void TestTextLinks::doubleClick(const QString &lineStart, const QString &word)
{
    QPlainTextEdit *editor = m_form->memText();
    const int position = positionOf(lineStart, word);
    QVERIFY2(position >= 0, qPrintable(lineStart + QStringLiteral(" / ") + word));
    const QPoint point = pointAt(position);
    // The press of the first click comes before the double click, as on a desktop.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, {}, point);
    // Handles what the clicks have queued, so that callers can compare the result at once.
    QCoreApplication::processEvents();
}

// The hint may come up or go later than this returns, which is why callers wait for a change with
// QTRY_VERIFY or QTRY_COMPARE.
void TestTextLinks::hover(QWidget *widget)
{
    QTest::mouseMove(widget, widget->rect().center());
    QCoreApplication::processEvents();
}

// `header` is the line the caret must reach, `entry` the newest history entry in the form "caption
// - identifier:#target". A link without a caption is named after the section it was followed from:
// the 2.1 clicked in section F1 gives "Manuál - 2.1", while the contents line brings its own
// caption and gives "Kontakty - 2.1".
void TestTextLinks::doubleClickFollows_data()
{
    QTest::addColumn<QString>("lineStart");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("entry");

    QTest::newRow("contents line") << "  Kontakty" << "Kontakty" << (prefix + "2.1 Kontakty")
                                   << ("Kontakty - 2.1:#" + prefix + "2.1");
    QTest::newRow("identifier link") << (nbsp + nbsp + nbsp + "2.1") << "2.1"
                                     << (prefix + "2.1 Kontakty")
                                     << (u"Manuál - 2.1:#"_qs + prefix + "2.1");
    // A bare name has no address in the text. It is the tree item of that name that leads to F1.
    QTest::newRow("tree name in a list") << "napr." << u"Manuál"_qs
                                         << (prefix + u"F1 Manuál"_qs)
                                         << (u"Manuál - F1:#"_qs + prefix + "F1");
    // The comma is part of the word searched for, yet the link found is "Poznámky" without it.
    QTest::newRow("tree name with a comma") << "napr." << u"Poznámky,"_qs
                                            << (prefix + u"2 Poznámky"_qs)
                                            << (u"Poznámky - 2:#"_qs + prefix + "2");
}

void TestTextLinks::doubleClickFollows()
{
    QFETCH(QString, lineStart);
    QFETCH(QString, word);
    QFETCH(QString, header);
    QFETCH(QString, entry);

    doubleClick(lineStart, word);
    QCOMPARE(caretLine(), header);
    QCOMPARE(history().last(), entry);
    // HistPos() counts from 1, so being equal to the size means that the newest entry is the
    // current one.
    QCOMPARE(m_form->links()->history()->history().HistPos(), history().size());
    QVERIFY(m_opener.opened.isEmpty());
}

void TestTextLinks::f9FollowsLineWithoutSelection()
{
    QPlainTextEdit *editor = m_form->memText();
    const QTextBlock line = editor->document()->findBlockByNumber(0);
    QTextBlock block = line;
    while (!block.text().startsWith("  Kontakty"))
        block = block.next();
    // A cursor made from a block stands at its start with nothing selected, here before the two
    // spaces. F9 therefore has to find ":#2.1" from the line and not from a word under the caret.
    editor->setTextCursor(QTextCursor(block));
    QTest::keyClick(editor, Qt::Key_F9);
    QCOMPARE(caretLine(), prefix + "2.1 Kontakty");
    QCOMPARE(title(), "Kontakty");
}

void TestTextLinks::programGoesToOpenerUnrecorded()
{
    // One entry at this point, section 0, recorded when the notebook was opened.
    const QStringList before = history();
    doubleClick("spusti", "Calc.exe");
    QCOMPARE(m_dialogs.questions, QStringList{u"Spustiť program?"_qs}); // answered "Áno"
    QCOMPARE(m_opener.opened, QStringList{"Calc.exe"});
    // The place left (section 1) is recorded; the program is not.
    QCOMPARE(history().size(), before.size() + 1);
    QCOMPARE(history().last(), "Obsah - 1:#" + prefix + "1");
}

void TestTextLinks::footnoteMarkSelectsFootnote()
{
    doubleClick("vid", u"slovo\u1D43"_qs);
    // The mark is a raised "a", U+1D43, and leads to the footnote that starts with "a)". The
    // selection takes its two leading hard spaces and ends before the two that follow.
    QCOMPARE(m_form->memText()->textCursor().selectedText(), nbsp + nbsp + "a)");
    QVERIFY(m_opener.opened.isEmpty());
}

void TestTextLinks::altPressLiftsProtection()
{
    QPlainTextEdit *editor = m_form->memText();
    QTest::keyClick(editor, Qt::Key_F1);
    QCOMPARE(title(), u"Manuál"_qs);
    QVERIFY(editor->isReadOnly());

    // The text ends with a line break, so the last block is empty and the one before it holds the
    // final line.
    const QTextBlock help = editor->document()->lastBlock().previous();
    QCOMPARE(help.text(), "Pomoc.");
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::AltModifier,
                      pointAt(help.position() + 1));
    // Waits, since the protection need not be gone yet when the simulated click returns.
    QTRY_VERIFY(!editor->isReadOnly());
    // A black title shows that the section can be edited.
    QCOMPARE(m_form->pnlTopic()->lblNoteTitle()->palette().color(QPalette::WindowText),
             QColor(Qt::black));
    QTest::keyClicks(editor, "x");
    QVERIFY(editor->textCursor().block().text().contains("x"));

    // Another section puts the protection back on.
    QTest::keyClick(editor, Qt::Key_F1, Qt::ControlModifier);
    // Back in the same section, which was lifted a moment ago: the lift does not outlast leaving
    // it.
    QTest::keyClick(editor, Qt::Key_F1);
    QVERIFY(editor->isReadOnly());
    // In an editable section an Alt+press changes nothing.
    QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier);
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::AltModifier,
                      pointAt(editor->textCursor().position() + 3));
    QTRY_COMPARE(title(), u"Poznámky"_qs);
    QVERIFY(!editor->isReadOnly());
    // Still set, because section 2 can be edited anyway and the press had nothing to lift.
    QVERIFY(m_form->navigator()->ProtectOn);
}

void TestTextLinks::menuEntryLiftsProtection()
{
    QPlainTextEdit *editor = m_form->memText();
    QVERIFY(editor->isReadOnly()); // section 0
    // The same entry works both ways: the first trigger lifts the protection of section 0, the
    // second restores it.
    m_form->menus()->action(MainMenus::Entry::PopupProtect)->trigger();
    QVERIFY(!editor->isReadOnly());
    m_form->menus()->action(MainMenus::Entry::PopupProtect)->trigger();
    QVERIFY(editor->isReadOnly());
}

void TestTextLinks::ctrlReleaseAddsSection()
{
    ContentModel &tree = m_form->tvCntData();
    const int count = tree.nodeCount();
    // The new item goes in before the current one. With Obsah current at 1, Kontakty becomes item
    // 1 and the count grows from 5 to 6.
    m_form->tvCntText()->setCurrentIndex(tree.indexAt(1)); // Obsah
    QPlainTextEdit *editor = m_form->memText();
    QTextBlock header = editor->document()->begin();
    while (!header.text().startsWith(prefix + "2.1"))
        header = header.next();
    // Column 6 falls inside the identifier: 0 to 3 are the prefix, then "2", "." and "1" at 4, 5
    // and 6.
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      pointAt(header.position() + 6));
    QTRY_COMPARE(tree.nodeCount(), count + 1);
    QCOMPARE(tree.nodeText(tree.indexAt(1)), "Kontakty:#" + prefix + "2.1");
    QCOMPARE(tree.caption(tree.indexAt(1)), "Kontakty");
}

void TestTextLinks::historyKeysArrowsAndHints()
{
    QPlainTextEdit *editor = m_form->memText();
    QToolButton *prior = m_form->pnlTopic()->sbHistPrior();
    QToolButton *next = m_form->pnlTopic()->sbHistNext();
    QTest::keyClick(editor, Qt::Key_F1, Qt::AltModifier); // Obsah
    QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier); // Poznámky
    QTest::keyClick(editor, Qt::Key_F1);                  // Manuál
    // Entries 1 to 4 are now sections 0, 1, 2 and F1, and the position is 4. A button without an
    // entry on its side shows no arrow, here the one for stepping forward.
    QCOMPARE(history().size(), 4);
    QCOMPARE(prior->arrowType(), Qt::LeftArrow);
    QCOMPARE(next->arrowType(), Qt::NoArrow);

    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(caretLine(), prefix + u"2 Poznámky"_qs);
    QCOMPARE(m_form->links()->history()->history().HistPos(), 3);
    QCOMPARE(next->arrowType(), Qt::RightArrow);
    QVERIFY(!m_form->links()->history()->FormHint()->isVisible());

    hover(prior);
    HintForm *hint = m_form->links()->history()->FormHint();
    QTRY_VERIFY(hint->isVisible());
    // From position 3 a step back leads to entry 2, section 1. It was reached from section 0 by a
    // key, without a caption, so its label is "O programe - 1" and not "Obsah - 1".
    QCOMPARE(hint->lblHint()->text(), u"Choď na: O programe - 1"_qs);
    // The hint stands 26 pixels below the top left corner of the button.
    QCOMPARE(hint->pos(), prior->mapToGlobal(QPoint(0, 26)));
    QVERIFY(!hint->hasFocus());
    hover(next);
    // The same form serves both buttons. Forward from 3 is entry 4, F1 reached from section 2.
    QTRY_COMPARE(hint->lblHint()->text(), u"Choď na: Poznámky - F1"_qs);
    hover(editor);
    QTRY_VERIFY(!hint->isVisible());

    // Alt let go before the arrow, as X11 may report it: still no move by hand.
    QTest::keyPress(editor, Qt::Key_Alt, Qt::AltModifier);
    // Sent as separate events, because keyClick() would let go of the arrow before Alt. The step
    // must count once, from position 3 to 2.
    QTest::keyPress(editor, Qt::Key_Left, Qt::AltModifier);
    QTest::keyRelease(editor, Qt::Key_Alt);
    QTest::keyRelease(editor, Qt::Key_Left);
    QCOMPARE(caretLine(), prefix + "1 Obsah");
    QCOMPARE(m_form->links()->history()->history().HistPos(), 2);
    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(caretLine(), prefix + "0 O programe");
    QCOMPARE(prior->arrowType(), Qt::NoArrow);
    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier); // at the oldest: nothing
    // Stepping back at position 1 stays there and does not wrap round to the newest entry.
    QCOMPARE(m_form->links()->history()->history().HistPos(), 1);

    // Following entries records nothing; the arrow click steps forward.
    QTest::mouseClick(next, Qt::LeftButton);
    // The click steps from position 1 to 2 and the list keeps its four entries. The two Alt+Right
    // that follow reach position 4, where the forward arrow is gone.
    QCOMPARE(caretLine(), prefix + "1 Obsah");
    QCOMPARE(history().size(), 4);
    QTest::keyClick(editor, Qt::Key_Right, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(caretLine(), prefix + u"F1 Manuál"_qs);
    QCOMPARE(next->arrowType(), Qt::NoArrow);

    // A reload starts the history afresh with section 0.
    QTest::keyClick(editor, Qt::Key_R, Qt::ControlModifier);
    // Named, like every link without caption, after the section it was followed from.
    QCOMPARE(history(), QStringList{u"Manuál - 0:#"_qs + prefix + "0"});
}

void TestTextLinks::oneEntryHidesBothHints()
{
    // The entry of section 0 alone: there is nowhere to go in either direction, so neither button
    // may show a hint or an arrow.
    QCOMPARE(history().size(), 1);
    HintForm *hint = m_form->links()->history()->FormHint();
    hover(m_form->pnlTopic()->sbHistPrior());
    QVERIFY(!hint->isVisible());
    hover(m_form->pnlTopic()->sbHistNext());
    QVERIFY(!hint->isVisible());
    QCOMPARE(m_form->pnlTopic()->sbHistPrior()->arrowType(), Qt::NoArrow);
    QCOMPARE(m_form->pnlTopic()->sbHistNext()->arrowType(), Qt::NoArrow);
}

void TestTextLinks::titleClickAndWordWrapReturnToPlace()
{
    QPlainTextEdit *editor = m_form->memText();
    QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier);
    // From the header over "Moje poznámky." to the empty line below it, which is why the caret
    // line is then empty.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(caretLine(), QString());
    QLabel *label = m_form->pnlTopic()->lblNoteTitle();
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(caretLine(), prefix + u"2 Poznámky"_qs);

    QTest::keyClick(editor, Qt::Key_Down);
    // Alt+W turns wrapping off and, like the click on the title, takes the caret back to the
    // header, one line above where Down had put it.
    QTest::keyClick(editor, Qt::Key_W, Qt::AltModifier);
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(caretLine(), prefix + u"2 Poznámky"_qs);
}

void TestTextLinks::typingAboveVersionIsRefused()
{
    QPlainTextEdit *editor = m_form->memText();
    // Read back from the file, so that its CRLF line ends match those of the saved file compared
    // below.
    const QString text = readFile("Notepad.text");
    QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Down);
    QVERIFY(!editor->isReadOnly());
    // Ctrl+Home from an editable section, then typing; a selection from the notes up
    // into the prefix, then Delete and Backspace.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    // Ctrl+Home has put the caret at the very start of the text, inside the read-only prefix, so
    // neither the letters nor the Return may arrive.
    QTest::keyClicks(editor, "abc");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Down);
    // This selection runs from the notes to the start of the text. It covers places that may be
    // edited and places that may not, and deleting it must not touch the prefix.
    QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QVERIFY(m_form->editorText().startsWith(m_form->readOnlyPrefix()));
    // Out of the prefix the notes take text again.
    QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClicks(editor, "y");

    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    // The file differs from the old one by the "y" alone. Nothing of the refused keys got through,
    // and the prefix shown in the editor is not written to the file.
    QCOMPARE(readFile("Notepad.text"),
             QString(text).replace(u"Moje poznámky."_qs, u"yMoje poznámky."_qs));
    m_form->editorState().FileName.clear();
    m_form->NotebookLoad("Notepad");
    // Loading puts the prefix in front once; a copy saved into the file would have been counted
    // here as a second one.
    QCOMPARE(m_form->editorText().count(prefix + "Version"), 1);
}

void TestTextLinks::backspaceAndDropIntoPrefixAreRefused()
{
    QPlainTextEdit *editor = m_form->memText();
    // Positions below this length belong to the prefix. The length itself is the first place of
    // the notes: text can be typed there, but Backspace would remove the last character of the
    // prefix.
    const int prefixLength = int(m_form->readOnlyPrefix().size());
    QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Down);
    QVERIFY(!editor->isReadOnly());
    const QString before = m_form->editorText();

    // Backspace just after the prefix would join the first line of the notes to it.
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(prefixLength);
    editor->setTextCursor(cursor);
    QVERIFY(!editor->isReadOnly());
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(m_form->editorText(), before);
    // The caret stays as well; the refused key does not move it into the prefix.
    QCOMPARE(editor->textCursor().position(), prefixLength);

    // A drag over the prefix is refused and so is a drop there; in the notes both are
    // taken. The caret is in the notes, the last line of the prefix shown above it.
    QTest::keyClick(editor, Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(editor, Qt::Key_Down);
    QVERIFY(!editor->isReadOnly());
    const int notes = editor->textCursor().position();
    QMimeData dragged;
    dragged.setText(QStringLiteral("z"));
    QWidget *viewport = editor->viewport();
    // Sends enter, move and drop in the order a real drag brings them and returns whether the move
    // and the drop were accepted. `place` is a cursor of its own, so the editor's caret does not
    // move and nothing scrolls: the position must already be in view.
    const auto dragTo = [&](int position) {
        QTextCursor place(editor->document());
        place.setPosition(position);
        const QPoint at = editor->cursorRect(place).center() + QPoint(1, 0);
        QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        return std::pair(move.isAccepted(), drop.isAccepted());
    };
    // The last place inside the prefix. Both events are refused and the text stays as it was.
    QCOMPARE(dragTo(prefixLength - 1), std::pair(false, false));
    QCOMPARE(m_form->editorText(), before);
    // The same drag over the notes is taken, and "z" is inserted at exactly that position.
    QCOMPARE(dragTo(notes), std::pair(true, true));
    QCOMPARE(m_form->editorText(), QString(before).insert(notes, u'z'));
}

void TestTextLinks::saveWithHardSpacesShown()
{
    // The default notebook, shown with visible hard spaces, saved and read again.
    openBuiltInNotebook();
    // A failed check in openBuiltInNotebook() returns only from that function, so the test has to
    // stop by itself.
    if (QTest::currentTestFailed())
        return;
    const int sections = int(m_form->cbTopicList().items.size());
    QCOMPARE(sections, 113);
    // Compared as raw bytes, so that encoding and line ends count too.
    const QByteArray before = [] {
        QFile f("Notepad.text");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    QPlainTextEdit *editor = m_form->memText();
    // The editor now holds U+2017 in place of each hard space. With HardSpaceVisible set the save
    // has to write U+00A0 again, or the bytes compared below differ.
    editor->setPlainText(QString(m_form->editorText()).replace(u'\u00A0', u'\u2017'));
    m_form->navigator()->HardSpaceVisible = true;
    QVERIFY(QFile::remove("Notepad.text")); // the save writes it anew
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);

    QFile file("Notepad.text");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // Cleared before loading, so that the notebook is read with ordinary hard spaces and its
    // sections can be counted against the first number.
    m_form->navigator()->HardSpaceVisible = false;
    m_form->editorState().FileName.clear();
    m_form->NotebookLoad("Notepad");
    QCOMPARE(m_form->cbTopicList().items.size(), sections);
}

void TestTextLinks::caretAt(const QString &lineStart, const QString &word)
{
    QPlainTextEdit *editor = m_form->memText();
    const int position = positionOf(lineStart, word);
    QVERIFY2(position >= 0, qPrintable(lineStart + QStringLiteral(" / ") + word));
    QTextCursor cursor(editor->document());
    // One character past the start of the word, so that the caret stands inside it and not on its
    // edge.
    cursor.setPosition(position + 1);
    editor->setTextCursor(cursor);
}

// Closes the form and deletes the text and the tree written by init(); the new form, finding
// neither, comes up with the built-in notebook.
void TestTextLinks::openBuiltInNotebook()
{
    // The old form has to go first. Assigning straight away would build the new one while the old
    // one still existed.
    m_form.reset();
    QFile::remove("Notepad.text");
    QFile::remove("Notepad.tree");
    m_form = std::make_unique<MainForm>(&m_dialogs, &m_opener);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// In the tree file a character that has a meaning in a link is written as "#" and its two-digit
// hexadecimal code, and spaces become hard spaces. "Plán: leto" turns into "Plán#3A", a hard space
// and "leto", so the first ":" left in the item is the one that starts its address.
void TestTextLinks::noteTitleWithReservedUnitsLeadsToNote_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("nodeText"); // as the tree file holds it

    // Section 3, the next number after section 2, in which the note is made.
    const QString address = ":#" + prefix + "3";
    QTest::newRow("colon") << u"Plán: leto"_qs << (u"Plán#3A"_qs + nbsp + "leto" + address);
    QTest::newRow("comma") << "Návrh, verzia 2"
                           << (u"Návrh#2C"_qs + nbsp + "verzia" + nbsp + "2" + address);
    QTest::newRow("semicolon and equals")
        << "a; b = c" << ("a#3B" + nbsp + "b" + nbsp + "#3D" + nbsp + "c" + address);
    // The typed "#" is itself written as "#23", which gives "C#233A". Left alone, "#3A" would be
    // read back as a colon.
    QTest::newRow("hash that reads as an escape") << "C#3A x" << ("C#233A" + nbsp + "x" + address);
    // The opening bracket at the start is escaped as "#28"; the closing one stays as it is.
    QTest::newRow("bracket first") << u"(návrh) plán"_qs
                                   << (u"#28návrh)"_qs + nbsp + u"plán"_qs + address);
}

void TestTextLinks::noteTitleWithReservedUnitsLeadsToNote()
{
    QFETCH(QString, typed);
    QFETCH(QString, nodeText);
    // The title is typed with plain spaces but appears with hard ones in the header and in the
    // caption read from the tree.
    QString noteTitle = typed;
    noteTitle.replace(u' ', nbsp);
    const QString header = prefix + "3 " + noteTitle;
    QPlainTextEdit *editor = m_form->memText();
    ContentModel &tree = m_form->tvCntData();

    // A new note in section 2, its tree item before "Poznámky".
    caretAt(u"Moje poznámky."_qs, u"Moje"_qs);
    const QModelIndex notes = tree.index(1, 0);
    QCOMPARE(tree.caption(notes), u"Poznámky"_qs);
    m_form->tvCntText()->setCurrentIndex(notes);
    LinkForm *form = m_form->editing()->newNote()->FormLink();
    // The menu entry returns only when the link form is done, so the form is filled in from a
    // timer set beforehand. It looks again every 10 ms until the title field has the focus, and
    // then types the title and presses Return.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [form, typed, poll] {
        if (!form->isVisible() || !form->edtTitle()->hasFocus()) {
            QTimer::singleShot(10, *poll);
            return;
        }
        typeText(form->edtTitle(), typed);
        QTest::keyClick(form->edtTitle(), Qt::Key_Return);
    };
    QTimer::singleShot(0, *poll);
    m_form->menus()->action(MainMenus::Entry::PopupNewNote)->trigger();
    QCOMPARE(caretLine(), header);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

    // The tree item leads to the note: a click on it puts the caret on the header.
    const auto clickItem = [this, &tree, &noteTitle] {
        // The new item has taken the place of "Poznámky", which moved on to row 2 of the top
        // level.
        const QModelIndex item = tree.index(1, 0);
        QCOMPARE(LinkCodec::ParseLink(tree.nodeText(item)).Caption, noteTitle);
        // The item is made current first and the caret then sent to the start of the text.
        // Arriving at the header is thus the work of the click itself, even on an item that is
        // already current.
        m_form->tvCntText()->setCurrentIndex(item);
        m_form->memText()->moveCursor(QTextCursor::Start);
        const QPoint point = m_form->tvCntText()->visualRect(item).center();
        QTest::mouseClick(m_form->tvCntText()->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(caretLine(), prefix + "3 " + noteTitle);
        QVERIFY(m_opener.opened.isEmpty());
    };
    clickItem();

    // The history holds the note, and back from the contents leads to it again.
    QCOMPARE(History::labelOf(history().last()), noteTitle + " - 3");
    // Alt+F1 goes to the contents, which adds an entry, and Alt+Left steps back to the one of the
    // note.
    QTest::keyClick(editor, Qt::Key_F1, Qt::AltModifier);
    QCOMPARE(title(), u"Obsah"_qs);
    QTest::keyClick(editor, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(caretLine(), header);
    QCOMPARE(title(), noteTitle);

    // Saved, the tree file holds the item as written, the others as they were.
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    QFile file("Notepad.tree");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The new item stands on the top level, without a tab, between the children of "O programe"
    // and "Poznámky".
    const QString expected = "O programe:#" + prefix + "0\r\n"
                             "\tObsah:#" + prefix + "1\r\n"
                             u"\tManuál:#"_qs + prefix + "F1\r\n"
                             + nodeText + "\r\n"
                             u"Poznámky:#"_qs + prefix + "2\r\n"
                             "\tKontakty:#" + prefix + "2.1\r\n";
    QCOMPARE(file.readAll(), expected.toUtf8());
    file.close();

    // Read again, the item still leads to the note.
    m_form->menus()->action(MainMenus::Entry::Reload)->trigger();
    QCOMPARE(LinkCodec::ParseLink(tree.nodeText(tree.index(1, 0))).Caption, noteTitle);
    // The same click once more, now that the escaped title has gone through the file and back.
    clickItem();
}

// Both words lie in section 1 and open nothing; the footnote mark does select its footnote.
void TestTextLinks::clickFollowingNothingSetsCurrentLink_data()
{
    QTest::addColumn<QString>("lineStart");
    QTest::addColumn<QString>("word");

    QTest::newRow("plain word") << "spusti" << "teraz";
    QTest::newRow("footnote mark") << "vid" << u"slovo\u1D43"_qs;
}

void TestTextLinks::clickFollowingNothingSetsCurrentLink()
{
    QFETCH(QString, lineStart);
    QFETCH(QString, word);
    // A program followed leaves its target in the current link, and moves by hand
    // record nothing; a double click that follows nothing reads a link all the same,
    // with no target, so the next move by hand is recorded again.
    doubleClick("spusti", "Calc.exe");
    QCOMPARE(m_opener.opened, QStringList{"Calc.exe"});
    doubleClick(lineStart, word);
    QCOMPARE(m_opener.opened.size(), 1);
    // Taken after the second double click, so that the entry counted below can come from the click
    // in the notes alone.
    const QStringList before = history();

    QPlainTextEdit *editor = m_form->memText();
    QTextBlock notes = editor->document()->begin();
    while (!notes.text().startsWith(u"Moje poznámky."_qs))
        notes = notes.next();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, pointAt(notes.position() + 2));
    // A plain click into section 2 is the move by hand. Its entry is named after the section
    // arrived at, "Poznámky - 2".
    QTRY_COMPARE(title(), u"Poznámky"_qs);
    QCOMPARE(history().size(), before.size() + 1);
    QCOMPARE(history().last(), u"Poznámky - 2:#"_qs + prefix + "2");
}

// An empty `opened` stands for nothing opened. On a line made of a label and a program name the
// name starts the program and the label does not, whether double-clicked or taken with F9.
void TestTextLinks::programLineRunsTheNameAlone_data()
{
    QTest::addColumn<QString>("lineStart");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("byKey"); // F9 with the caret in the word, not a double click
    QTest::addColumn<QString>("opened");

    const QString calc = u"Kalkulačka"_qs + nbsp;
    QTest::newRow("name") << calc << "calc.exe" << false << "calc.exe";
    QTest::newRow("name by F9") << calc << "calc.exe" << true << "calc.exe";
    QTest::newRow("label") << calc << u"Kalkulačka"_qs << false << "";
    QTest::newRow("label by F9") << calc << u"Kalkulačka"_qs << true << "";
    QTest::newRow("two-word label, name") << (u"Príkazový"_qs + nbsp + "riadok")
                                         << "cmd.exe" << false << "cmd.exe";
    QTest::newRow("long name") << (u"Zvukový"_qs + nbsp) << "soundrecorder.exe" << false
                               << "soundrecorder.exe";
}

void TestTextLinks::programLineRunsTheNameAlone()
{
    QFETCH(QString, lineStart);
    QFETCH(QString, word);
    QFETCH(bool, byKey);
    QFETCH(QString, opened);
    openBuiltInNotebook();
    if (byKey) {
        // F9 has to find the word around the caret by itself, as nothing is selected here.
        caretAt(lineStart, word);
        QTest::keyClick(m_form->memText(), Qt::Key_F9);
    } else {
        doubleClick(lineStart, word);
    }
    QCOMPARE(m_opener.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    // The word alone is selected, as the double click takes it.
    QCOMPARE(m_form->memText()->textCursor().selectedText(), word);

    // A word of a name joined by single hard spaces still leads where the name does,
    // and an identifier line to its identifier.
    doubleClick("\t#" + nbsp + nbsp + u"Navigačný"_qs, "strom");
    // The word clicked is "strom", yet the link is the whole name, its two words joined by one
    // hard space.
    QCOMPARE(caretLine(), prefix + u"Navigačný"_qs + nbsp + "strom");
    doubleClick(nbsp + nbsp + nbsp + "F1.1.1", u"Navigácia"_qs);
    // The click was on the title of the line, but the identifier in front of it decides: the caret
    // reaches F1.1.1 with the sign and the identifier selected.
    QVERIFY2(caretLine().contains(prefix + "F1.1.1"), qPrintable(caretLine()));
    QCOMPARE(m_form->memText()->textCursor().selectedText(), prefix + "F1.1.1");
    // Following links inside the text has opened nothing more, so the count is still that of the
    // first step.
    QCOMPARE(m_opener.opened.size(), opened.isEmpty() ? 0 : 1);
}

void TestTextLinks::openOwnNotebook(const QString &notes, const QStringList &children)
{
    // The form opened by init() goes before the current directory changes under it.
    m_form.reset();
    QVERIFY(QDir().mkpath("kniha"));
    QVERIFY(QDir::setCurrent("kniha"));
    // There are only sections 0 and 2 here. All names from now on are relative to "kniha", so
    // "../iný.txt" below lands in the temporary folder itself.
    writeFile("Notepad.text", prefix + "0 O programe\nO programe.\n\n" + prefix
                                  + u"2 Poznámky\n"_qs + notes + "\n");
    // Two top-level items; each child gets a tab and thus hangs under "Poznámky", the last of
    // them.
    QString tree = "O programe:#" + prefix + "0\n" + u"Poznámky:#"_qs + prefix + "2\n";
    for (const QString &child : children)
        tree += "\t" + child + "\n";
    writeFile("Notepad.tree", tree);
    writeFile("Notepad.bmp", "BM");
    TestFiles::writeBytes(u"nástroj.sh"_qs, "#!/bin/sh\ntouch spustene\n");
    QVERIFY(QFile::setPermissions(u"nástroj.sh"_qs, QFile::ReadOwner | QFile::WriteOwner
                                                        | QFile::ExeOwner | QFile::ReadUser
                                                        | QFile::WriteUser | QFile::ExeUser));
    TestFiles::writeBytes(u"../iný.txt"_qs, "text\n");

    m_form = std::make_unique<MainForm>(&m_dialogs, &m_opener);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->tvCntText()->expandAll();
}

// `target` is what the opener must receive, with "./" or "../" kept as written in the line; `file`
// is the same place in terms of the notebook's folder.
void TestTextLinks::relativeTargetsKeepTheirDots_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file"); // what the desktop opens, from the notebook's folder

    QTest::newRow("./ to a script") << u"Program:./nástroj.sh"_qs << "Program"
                                    << u"./nástroj.sh"_qs << u"nástroj.sh"_qs;
    QTest::newRow("../ to a document") << u"Hore:../iný.txt"_qs << "Hore" << u"../iný.txt"_qs
                                       << u"../iný.txt"_qs;
    // No caption and no colon here: a word in the middle of the path stands for the whole path.
    QTest::newRow("../ written bare") << u"Pozri ../iný.txt tam"_qs << u"iný"_qs
                                      << u"../iný.txt"_qs << u"../iný.txt"_qs;
}

void TestTextLinks::relativeTargetsKeepTheirDots()
{
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(QString, target);
    QFETCH(QString, file);

    // The row's line serves both as the notes of section 2 and as the line start to look for.
    openOwnNotebook(line, {});
    doubleClick(line, word);
    QCOMPARE(m_opener.opened, QStringList{target});
    // The desktop is handed the file in or beside the notebook's folder, never one at the
    // root of the file system.
    const QString expected = QDir::cleanPath(QDir::current().absoluteFilePath(file));
    // "../iný.txt" seen from "<temporary folder>/kniha" is cleaned to "<temporary
    // folder>/iný.txt", and the address built from the recorded target must name that file.
    QCOMPARE(LinkTargets::UrlForTarget(m_opener.opened.first(), QDir::currentPath()),
             QUrl::fromLocalFile(expected));
}

void TestTextLinks::programRunsOnlyAfterYes()
{
    openOwnNotebook(u"Program:./nástroj.sh\nHore:../iný.txt"_qs, {});
    const QString script =
        QDir::toNativeSeparators(QDir::current().absoluteFilePath(u"nástroj.sh"_qs));

    // "Nie": nothing runs.
    m_dialogs.answer = Answer::No;
    doubleClick(u"Program:./nástroj.sh"_qs, "Program");
    QCOMPARE(m_dialogs.questions, QStringList{u"Spustiť program?"_qs});
    // The question names the full path in the form of the platform, not the "./nástroj.sh" that
    // stands in the text.
    QVERIFY2(m_dialogs.questionTexts.first().startsWith(u"Spustiť „"_qs + script + u"“?"_qs),
             qPrintable(m_dialogs.questionTexts.first()));
    QVERIFY(m_opener.opened.isEmpty());

    // F9 on the selected caption asks again; "Áno" runs it.
    m_dialogs.answer = Answer::Yes;
    QPlainTextEdit *editor = m_form->memText();
    // A copy of the caret, still in the clicked line. It is moved to the start of the line and
    // then over the 7 letters of "Program".
    QTextCursor caption = editor->textCursor();
    caption.movePosition(QTextCursor::StartOfBlock);
    caption.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 7);
    editor->setTextCursor(caption);
    QCOMPARE(caption.selectedText(), "Program");
    QTest::keyClick(editor, Qt::Key_F9);
    // Asked a second time, so the earlier "Nie" was not remembered; the list of opened targets
    // holds its first entry only now.
    QCOMPARE(m_dialogs.questions.size(), 2);
    QCOMPARE(m_opener.opened, QStringList{u"./nástroj.sh"_qs});

    // Once allowed, it runs without a question for the rest of the run.
    doubleClick(u"Program:./nástroj.sh"_qs, "Program");
    QCOMPARE(m_dialogs.questions.size(), 2);
    QCOMPARE(m_opener.opened.size(), 2);

    // A document opens without one.
    doubleClick(u"Hore:../iný.txt"_qs, "Hore");
    QCOMPARE(m_dialogs.questions.size(), 2);
    QCOMPARE(m_opener.opened.last(), u"../iný.txt"_qs);
}

void TestTextLinks::treeKeysNeverRunPrograms()
{
    openOwnNotebook("Text.", {u"Nástroj:./nástroj.sh"_qs, u"Hore:../iný.txt"_qs});
    ContentTreeView *tree = m_form->tvCntText();
    ContentModel &items = m_form->tvCntData();
    // Counted from 0: O programe, Poznámky, Nástroj with the program and Hore with the document.
    QCOMPARE(items.nodeCount(), 4);
    tree->setFocus();
    tree->setCurrentIndex(items.indexAt(0));

    // Down through every item and back up: the document opens, the program never runs and
    // nothing is asked.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tree, Qt::Key_Down);
    // Down went from item 0 over the program at 2 to the document at 3, and Up goes back onto the
    // program. It is thus reached by key from both sides.
    QCOMPARE(tree->currentIndex(), items.indexAt(3));
    QTest::keyClick(tree, Qt::Key_Up);
    QCOMPARE(tree->currentIndex(), items.indexAt(2));
    QVERIFY(m_dialogs.questions.isEmpty());
    // The document was opened by merely arriving at it, and once only.
    QCOMPARE(m_opener.opened, QStringList{u"../iný.txt"_qs});

    // A click on the item chooses it: asked, then run.
    const QPoint item = tree->visualRect(items.indexAt(2)).center();
    // The program is already the current item, so it is the click and not a change of item that
    // brings the question.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, item);
    QCOMPARE(m_dialogs.questions, QStringList{u"Spustiť program?"_qs});
    QCOMPARE(m_opener.opened.last(), u"./nástroj.sh"_qs);
}

// Builds a QApplication, which the windows of these tests need.
QTEST_MAIN(TestTextLinks)
#include "tst_textlinks.moc"
