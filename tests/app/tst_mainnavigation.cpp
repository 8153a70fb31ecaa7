#include "app/mainform.h"
#include "app/panels/buttoncolumn.h"
#include "app/panels/topicpanel.h"
#include "editing/ui/findpanel.h"
#include "navigation/ui/navigator.h"
#include "storage/ui/editortext.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttree.h"
#include "tree/ui/contenttreeview.h"
#include "tree/desktopopener.h"
#include "scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <memory>

namespace {

// The three spaces are no-break ones. An ordinary space therefore first occurs after the address,
// which is what lets a header line be cut at ' ' into address and title.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// Keeps the targets in the order they were opened, so that no test starts a browser.
class RecordingOpener : public DesktopOpener
{
public:
    void open(const QString &target) override { opened << target; }
    QStringList opened;
};

// The text must come with bare \n, as each one becomes \r\n here. A failed check returns from this
// helper only; the caller goes on, with the failure recorded.
void writeFile(const QString &name, const QString &text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(text).replace("\n", "\r\n").toUtf8());
}

// 0 O programe   §0
// 1   Obsah      §1
// 2   Manuál     §F1
// 3 Poznámky     §2
// 4   Kontakty   §2.1
// 5   Web        an outside target
void writeNotebook()
{
    // The final newline leaves an empty last block after "Pomoc.", and sectionFollowsCaret counts
    // on it. The word "kontakt" occurs in several sections, in both cases, for the find test.
    writeFile("Notepad.text", "\n" + prefix + "0 O programe\nO programe.\n\n"
                                  + prefix + "1 Obsah\n  Kontakty....:#2.1\n\n"
                                  + prefix + "2 Poznámky\nMoje poznámky, kontakt.\n\n"
                                  + prefix + "2.1 Kontakty\nJán\n\n"
                                  + prefix + "F1 Manuál\nPomoc.\n");
    // One tab makes a node a child of the nearest line above without one. The order differs from
    // the text's: the manual is node 2 here but the last section there.
    writeFile("Notepad.tree", "O programe|iEmpty|tDefault:#" + prefix + "0:>\n"
                                  "\tObsah:#" + prefix + "1\n"
                                  "\tManuál:#" + prefix + "F1\n"
                                  "Poznámky:#" + prefix + "2\n"
                                  "\tKontakty:#" + prefix + "2.1\n"
                                  "\tWeb|tFile:http://example.sk/a b\n");
    writeFile("Notepad.bmp", "BM");
}

} // namespace

class TestMainNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startShowsSectionZero();
    void treeClickFollowsNode_data();
    void treeClickFollowsNode();
    void outsideTargetGoesToOpener();
    void deleteButtonAndSave();
    void ctrlClickWritesContentsLine();
    void findFromTreeAndFindNext();
    void goToCommands();
    void sectionFollowsCaret();

private:
    // The index counts the nodes from the top, children included, as in the table above
    // writeNotebook().
    void clickNode(int absoluteIndex, Qt::KeyboardModifiers modifiers = {});
    QString caretLine() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
    RecordingOpener m_opener;
    std::unique_ptr<MainForm> m_form;
};

// The test object lives through all the tests, so whatever they record has to be emptied here. The
// folder must be current before the files are written and the window is made, since the notebook
// goes by relative names.
void TestMainNavigation::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = ScriptedDialogs();
    m_opener.opened.clear();
    writeNotebook();
    m_form = std::make_unique<MainForm>(&m_dialogs, &m_opener);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // A row under a collapsed parent has no rectangle to click, and nodes 1, 2, 4 and 5 are
    // children.
    m_form->tvCntText()->expandAll();
}

// The window goes first, while its folder still exists. The folder is left before it is deleted,
// because some systems refuse to remove the current one.
void TestMainNavigation::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestMainNavigation::clickNode(int absoluteIndex, Qt::KeyboardModifiers modifiers)
{
    ContentTreeView *view = m_form->tvCntText();
    // The rectangle is in the viewport's coordinates, hence the click on the viewport and not on
    // the view.
    const QRect rect = view->visualRect(m_form->tvCntData().indexAt(absoluteIndex));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      QPoint(rect.left() + 5, rect.center().y()));
}

QString TestMainNavigation::caretLine() const
{
    return m_form->memText()->textCursor().block().text();
}

void TestMainNavigation::startShowsSectionZero()
{
    QCOMPARE(m_form->tvCntText()->currentIndex(), m_form->tvCntData().indexAt(0));
    QCOMPARE(caretLine(), prefix + "0 O programe");
    QLabel *title = m_form->pnlTopic()->lblNoteTitle();
    QCOMPARE(title->text(), QStringLiteral("O programe"));
    QVERIFY(m_form->memText()->isReadOnly());
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(128, 0, 0));
}

void TestMainNavigation::treeClickFollowsNode_data()
{
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("ordinary section") << 4 << (prefix + "2.1 Kontakty") << false
                                      << QColor(Qt::black);
    QTest::newRow("manual is protected") << 2 << (prefix + "F1 Manuál") << true
                                         << QColor(128, 0, 0);
}

void TestMainNavigation::treeClickFollowsNode()
{
    QFETCH(int, node);
    QFETCH(QString, line);
    QFETCH(bool, readOnly);
    QFETCH(QColor, colour);

    clickNode(node);
    QCOMPARE(caretLine(), line);
    // The address is selected in its header line.
    QCOMPARE(m_form->memText()->textCursor().selectedText(), line.section(' ', 0, 0));
    QCOMPARE(m_form->memText()->isReadOnly(), readOnly);
    QLabel *title = m_form->pnlTopic()->lblNoteTitle();
    // For node 4 the line is the prefix, "2.1", a space and "Kontakty": field 0 is the prefix with
    // "2.1", and the rest from field 1 is "Kontakty".
    QCOMPARE(title->text(), line.section(' ', 1));
    QCOMPARE(title->palette().color(QPalette::WindowText), colour);
    QCOMPARE(m_form->browser()->LastRunNode, node);
}

void TestMainNavigation::outsideTargetGoesToOpener()
{
    const int caret = m_form->memText()->textCursor().position();
    clickNode(5);
    // The tree file has a plain space in this address; the opener must get it encoded as %20.
    QCOMPARE(m_opener.opened, QStringList{"http://example.sk/a%20b"});
    QCOMPARE(m_form->memText()->textCursor().position(), caret);
}

void TestMainNavigation::deleteButtonAndSave()
{
    // The first node is refused; a leaf goes, and the save writes the tree without it.
    clickNode(0);
    m_form->pnlCntBttn()->sbDelItem()->click();
    // Node 0 has nodes 1 and 2 below it, and that is the reason given for the refusal.
    QCOMPARE(m_dialogs.messages, QStringList{ContentTree::HasChildrenMessage});

    clickNode(4);
    m_form->pnlCntBttn()->sbDelItem()->click();
    QCOMPARE(m_form->tvCntData().nodeCount(), 5);
    QCOMPARE(m_form->contentCount(), 5);
    // Node 4 was the first child of node 3, so the selection falls back to the parent. The outside
    // target moves up from 5 to 4.
    QCOMPARE(m_form->tvCntText()->currentIndex(), m_form->tvCntData().indexAt(3));
    QVERIFY(m_form->NotebookSave("Notepad"));
    QFile tree("Notepad.tree");
    QVERIFY(tree.open(QIODevice::ReadOnly));
    QVERIFY(!tree.readAll().contains("Kontakty"));
}

void TestMainNavigation::ctrlClickWritesContentsLine()
{
    // In section 2, which is editable, at the start of its text line.
    clickNode(3);
    QPlainTextEdit *editor = m_form->memText();
    editor->moveCursor(QTextCursor::Down);
    QCOMPARE(caretLine(), QStringLiteral("Moje poznámky, kontakt."));
    clickNode(4, Qt::ControlModifier | Qt::ShiftModifier);
    // Two spaces, the eight letters of the title and 30 dots put the colon after 40 characters.
    const QString contents = "  Kontakty" + QString(30, '.') + ":#2.1";
    // Including the line below in the search proves the place as well as the wording: the new line
    // went in just above the caret's line.
    QVERIFY(DocumentText(editor->document()).contains(contents + "\nMoje poznámky, kontakt."));
    // The followed node stays the selected one.
    QCOMPARE(m_form->tvCntText()->currentIndex(), m_form->tvCntData().indexAt(3));
}

void TestMainNavigation::findFromTreeAndFindNext()
{
    // Find takes a selection as the text to find: start without one.
    m_form->memText()->moveCursor(QTextCursor::Start);
    m_form->activateWindow();
    m_form->tvCntText()->setFocus();
    // The keys go to the tree, not to the editor, to show that the command works from there too.
    QTest::keyClick(m_form->tvCntText(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(m_form->pnlFind()->isOpen());
    QTest::keyClicks(m_form->pnlFind()->field(), "kontakt");
    // No Enter was sent, so the search follows the typing. Lower case lets a hit in "Kontakty"
    // count as well.
    QCOMPARE(m_form->memText()->textCursor().selectedText().toLower(), QStringLiteral("kontakt"));
    const int first = m_form->memText()->textCursor().position();
    QTest::keyClick(m_form->tvCntText(), Qt::Key_F3);
    QVERIFY(m_form->memText()->textCursor().position() > first);
    QCOMPARE(m_form->memText()->textCursor().selectedText().toLower(), QStringLiteral("kontakt"));
}

void TestMainNavigation::goToCommands()
{
    QWidget *editor = m_form->memText();
    QTest::keyClick(editor, Qt::Key_F1, Qt::AltModifier);
    QCOMPARE(caretLine(), prefix + "1 Obsah");
    QCOMPARE(m_form->pnlTopic()->lblNoteTitle()->text(), QStringLiteral("Obsah"));

    // The "next" variant visits every section that begins with "2", then starts over.
    QStringList visited;
    // Two sections begin with "2", so the third press is the one that shows the return to the
    // first.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(editor, Qt::Key_F2, Qt::ShiftModifier | Qt::AltModifier);
        visited << caretLine();
    }
    QCOMPARE(visited, QStringList({prefix + "2 Poznámky", prefix + "2.1 Kontakty",
                                   prefix + "2 Poznámky"}));

    QTest::keyClick(editor, Qt::Key_F1);
    QCOMPARE(caretLine(), prefix + "F1 Manuál");
    QVERIFY(m_form->memText()->isReadOnly());
    QTest::keyClick(editor, Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(caretLine(), prefix + "0 O programe");
}

void TestMainNavigation::sectionFollowsCaret()
{
    // From section 0 (read-only) down into section 1 by keyboard: editable again.
    QPlainTextEdit *editor = m_form->memText();
    editor->setFocus();
    while (!caretLine().startsWith(prefix + "1"))
        QTest::keyClick(editor, Qt::Key_Down);
    // The loop stops on the header of section 1; one more step reaches its text.
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(m_form->pnlTopic()->lblNoteTitle()->text(), QStringLiteral("Obsah"));
    QVERIFY(!editor->isReadOnly());

    // A click into the manual's text makes it read-only and names it.
    const QTextBlock manual = editor->document()->lastBlock().previous();
    // The last block is empty, so the one before it is the manual's text. Checking it first keeps
    // the click below from landing in another section unnoticed.
    QCOMPARE(manual.text(), QStringLiteral("Pomoc."));
    // Scrolled to the end before the position is taken, as a point outside the viewport could not
    // be clicked.
    editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
    QTextCursor at(manual);
    const QPoint point = editor->cursorRect(at).center();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, point);
    QTRY_COMPARE(m_form->pnlTopic()->lblNoteTitle()->text(), QStringLiteral("Manuál"));
    QVERIFY(editor->isReadOnly());
}

QTEST_MAIN(TestMainNavigation)
#include "tst_mainnavigation.moc"
