#include "app/mainform.h"
#include "app/mainmenus.h"
#include "app/panels/topicpanel.h"
#include "navigation/history.h"
#include "navigation/ui/historycontrols.h"
#include "navigation/ui/linkcommands.h"
#include "navigation/ui/linkdispatcher.h"
#include "navigation/ui/navigator.h"
#include "navigation/ui/resultscontroller.h"
#include "navigation/resultsmodel.h"
#include "navigation/ui/resultspanel.h"
#include "storage/ui/editortext.h"
#include "tree/contentmodel.h"
#include "tree/desktopopener.h"
#include "tree/ui/contenttreeview.h"
#include "scripteddialogs.h"
#include "tests/randomedits.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace {

const QString nbsp = QStringLiteral(u"\u00A0");
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

class NoOpener : public DesktopOpener
{
public:
    void open(const QString &) override {}
};

void writeFile(const QString &name, const QString &text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QString(text).replace("\n", "\r\n").toUtf8());
}

// Links of every kind to section 2.1, and one broken link of each kind: a section
// address and a file in the text, a section address and a file in the tree.
void writeNotebook()
{
    writeFile("Notepad.text",
              "\n" + prefix + "0 O programe\nO programe.\nPozri Kontakty.\n\n"
              + prefix + "1 Obsah\n  Kontakty....:#2.1\n  Chýba....:#9.9\n  - :chyba.txt\n"
              "  - :ReadMe.txt\n  Web http://example.sk\n\n"
              + prefix + "2 Poznámky\nMoje poznámky, kontakt.\n" + nbsp + nbsp + nbsp + "2.1"
              + nbsp + nbsp + "Kontakty\n\n"
              + prefix + "2.1 Kontakty\nJano\n\n"
              + prefix + "F1 Manuál\nPomoc.\n");
    writeFile("Notepad.tree", "O programe:#" + prefix + "0\n"
                              "\tObsah:#" + prefix + "1\n"
                              "\tManuál:#" + prefix + "F1\n"
                              "Poznámky:#" + prefix + "2\n"
                              "\tKontakty:#" + prefix + "2.1\n"
                              "\tZlý:#" + prefix + "7\n"
                              "\tSúbor:nie.txt\n");
    writeFile("Notepad.bmp", "BM");
}

} // namespace

class TestResults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuEntriesAtTheEnds();
    void findEverywhere();
    void findFollowsEdits();
    void linksHere();
    void checkLinks();
    void checkRelativeTargets();
    void builtInNotebookHasNoBrokenLinks();
    void quickJump();
    void quickJumpFollowsEdits();
    void quickJumpListsFragments();
    void checksFollowEditsAndTree();
    void checkReadsEditedLinesAgain();
    void checksFollowRandomEdits();
    void linksAreReadAheadAfterLoading();
    void checkTakesOverTheLinksBeingReadAhead();

private:
    void start();
    ResultsPanel *panel() const { return m_form->findChild<ResultsPanel *>(); }
    ResultsModel *model() const { return m_form->results()->model(); }
    QString rowText(int row) const;
    QStringList rowNotes() const;
    void typeText(const QString &text);
    QString brokenRowsFromKeys();
    void moveCaretTo(const QString &text);
    void waitForScan();
    QString newestPlace() const;
    static QStringList rowsOf(ResultsModel *model);
    void compareWithFresh(Qt::Key key, void (ResultsController::*command)());
    void compareBothWithFresh(const QString &caretAt);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
    ScriptedDialogs m_dialogs;
    NoOpener m_opener;
    std::unique_ptr<MainForm> m_form;
};

void TestResults::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_dialogs = ScriptedDialogs();
}

void TestResults::start()
{
    m_form = std::make_unique<MainForm>(&m_dialogs, &m_opener);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

QString TestResults::newestPlace() const
{
    const QStringList &entries = m_form->links()->history()->history().entries();
    return entries.isEmpty() ? QString() : entries.last();
}

void TestResults::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

QString TestResults::rowText(int row) const
{
    const ResultRow &result = model()->row(row);
    if (result.kind == ResultRow::Kind::TreeItem)
        return "tree:" + model()->data(model()->index(row), ResultsModel::LineRole).toString();
    if (result.kind == ResultRow::Kind::Folded)
        return "folded:"
               + model()->data(model()->index(row), ResultsModel::SectionRole).toString();
    return m_form->editorText()
        .mid(result.position, result.length);
}

QStringList TestResults::rowNotes() const
{
    QStringList notes;
    for (int row = 0; row < model()->rowCount(); ++row)
        notes << rowText(row) + " " + model()->row(row).note;
    return notes;
}

void TestResults::typeText(const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, m_form->memText(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

// Broken links from their shortcut, their rows with notes as one text.
QString TestResults::brokenRowsFromKeys()
{
    QTest::keyClick(m_form->memText(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    waitForScan();
    const QStringList notes = rowNotes();
    QTest::keyClick(panel()->lstResults(), Qt::Key_Escape);
    return notes.join(u'|');
}

void TestResults::moveCaretTo(const QString &text)
{
    QPlainTextEdit *editor = m_form->memText();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(int(m_form->editorText().indexOf(text)));
    editor->setTextCursor(cursor);
    m_form->navigator()->SetTitle(Navigator::Move::ByCommand);
}

void TestResults::waitForScan()
{
    // Long enough for the largest notebook here in a build with sanitizers.
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->results()->scanning(), 30000);
}

QStringList TestResults::rowsOf(ResultsModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const ResultRow &r = model->row(row);
        rows << QString("%1 %2 %3 %4 %5")
                    .arg(int(r.kind))
                    .arg(r.position)
                    .arg(r.length)
                    .arg(r.node)
                    .arg(r.note);
    }
    return rows;
}

void TestResults::compareWithFresh(Qt::Key key, void (ResultsController::*command)())
{
    // The command from its shortcut in the window, whose controller keeps what it read
    // between commands, against a controller that never ran.
    QPlainTextEdit *editor = m_form->memText();
    QTest::keyClick(editor, key, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(panel()->isVisible());
    waitForScan();
    const QStringList kept = rowsOf(model());
    const QString status = panel()->lblResultsCount()->text();
    QTest::keyClick(panel()->lstResults(), Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), editor);

    ResultsPanel freshPanel;
    ResultsController fresh(editor, *m_form->pnlTopic()->notebook(), m_form->navigator(),
                            &m_form->tvCntData(), m_form->tvCntText(), &freshPanel);
    (fresh.*command)();
    QTRY_VERIFY_WITH_TIMEOUT(!fresh.scanning(), 30000);
    QCOMPARE(kept, rowsOf(fresh.model()));
    QCOMPARE(status, freshPanel.lblResultsCount()->text());
    freshPanel.close();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    editor->setFocus();
}

void TestResults::compareBothWithFresh(const QString &caretAt)
{
    compareWithFresh(Qt::Key_K, &ResultsController::CheckLinks);
    if (QTest::currentTestFailed())
        return;
    const QTextCursor caret = m_form->memText()->textCursor();
    if (m_form->editorText().contains(caretAt))
        moveCaretTo(caretAt);
    compareWithFresh(Qt::Key_L, &ResultsController::LinksHere);
    m_form->memText()->setTextCursor(caret);
}

void TestResults::menuEntriesAtTheEnds()
{
    writeNotebook();
    start();
    const auto names = [](const QList<QAction *> &actions) {
        QStringList list;
        for (const QAction *a : actions)
            list << a->objectName();
        return list;
    };
    MainMenus *menus = m_form->menus();
    using E = MainMenus::Entry;
    QCOMPARE(names(menus->action(E::PopupSearchMenu)->menu()->actions()),
             QStringList({"pmiFind", "pmiFindNext", "pmiFindEverywhere", "pmiLinksHere",
                          "pmiCheckLinks"}));
    QCOMPARE(names(menus->action(E::PopupGoMenu)->menu()->actions()).last(), "pmiQuickJump");
    QCOMPARE(names(menus->action(E::GoMenu)->menu()->actions()).first(), "mmiContent");
    QCOMPARE(menus->action(E::PopupFindEverywhere)->text(),
             QString::fromUtf16(u"Hľadať všade…\tShift+Ctrl+F"));

    // The new shortcuts are taken by no other command of the window.
    QHash<QKeySequence, QString> owners;
    for (const QAction *a : m_form->actions()) {
        if (a->shortcut().isEmpty())
            continue;
        QVERIFY2(!owners.contains(a->shortcut()), qPrintable(a->objectName()));
        owners.insert(a->shortcut(), a->objectName());
    }
    QCOMPARE(owners.value(QKeySequence("Ctrl+Shift+F")), "mmiFindEverywhere");
    QCOMPARE(owners.value(QKeySequence("Ctrl+Shift+L")), "mmiLinksHere");
    QCOMPARE(owners.value(QKeySequence("Ctrl+Shift+K")), "mmiCheckLinks");
    QCOMPARE(owners.value(QKeySequence("Ctrl+G")), "mmiQuickJump");
}

void TestResults::findEverywhere()
{
    writeNotebook();
    start();
    QPlainTextEdit *editor = m_form->memText();
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(panel()->isVisible());
    QCOMPARE(QApplication::focusWidget(), panel()->edtResults());
    QTest::keyClicks(panel()->edtResults(), "KONTAKT");
    waitForScan();

    // Every match, letter case ignored, in text order, with the count.
    const QString text = m_form->editorText();
    QList<qsizetype> expected;
    for (qsizetype at = text.indexOf("kontakt", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf("kontakt", at + 1, Qt::CaseInsensitive)) {
        expected << at;
    }
    QCOMPARE(model()->rowCount(), expected.size());
    for (int row = 0; row < model()->rowCount(); ++row)
        QCOMPARE(model()->row(row).position, expected[row]);
    QVERIFY(panel()->lblResultsCount()->text().startsWith(QString::number(expected.size())));

    // Down moves from the field, Enter follows: the hit is selected in its section,
    // and the history records the section.
    const qsizetype hit = text.indexOf("kontakt.");
    const int wanted = int(expected.indexOf(hit));
    QVERIFY(wanted > 0);
    for (int row = 0; row < wanted; ++row)
        QTest::keyClick(panel()->edtResults(), Qt::Key_Down);
    QCOMPARE(panel()->currentRow(), wanted);
    QTest::keyClick(panel()->edtResults(), Qt::Key_Return);
    QCOMPARE(editor->textCursor().selectionStart(), hit);
    QCOMPARE(editor->textCursor().selectedText().toLower(), QStringLiteral("kontakt"));
    QCOMPARE(m_form->findChild<QLabel *>("lblNoteTitle")->text(), QString::fromUtf16(u"Poznámky"));
    QVERIFY(newestPlace().endsWith(prefix + "2"));

    // Escape closes the list and gives the editor the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!panel()->isVisible());
    QCOMPARE(QApplication::focusWidget(), editor);
}

void TestResults::findFollowsEdits()
{
    writeNotebook();
    start();
    QPlainTextEdit *editor = m_form->memText();
    moveCaretTo("Moje");
    QTest::keyClick(editor, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClicks(panel()->edtResults(), "Jano");
    waitForScan();
    QCOMPARE(model()->rowCount(), 1);

    // Typing in the editor is not held up; the list follows the edited text.
    editor->setFocus();
    moveCaretTo("Moje");
    QTest::keyClicks(editor, "Jano ");
    QVERIFY(panel()->isVisible());
    QTRY_COMPARE(model()->rowCount(), 2);
    waitForScan();
    QCOMPARE(rowText(0), QString::fromUtf16(u"Jano"));
    QVERIFY(model()->row(0).position < model()->row(1).position);
}

void TestResults::linksHere()
{
    writeNotebook();
    start();
    moveCaretTo("Jano");
    QTest::keyClick(m_form->memText(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    waitForScan();
    QCOMPARE(QApplication::focusWidget(), panel()->lstResults());
    // The tree item, then the text in text order: a name link, a contents line and an
    // identifier link (its word, without the title the hard spaces part from it); the
    // section's own header line is not among them.
    QCOMPARE(rowNotes(), QStringList({"tree:Kontakty ", "Kontakty ", "Kontakty....:#2.1 ",
                                      nbsp + nbsp + nbsp + "2.1 "}));
    QCOMPARE(panel()->lblResultsCount()->text(), u"2.1: 4 výsledky"_qs);

    // A click follows the row: the contents line in section 1.
    QListView *list = panel()->lstResults();
    const QRect row = list->visualRect(model()->index(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(m_form->findChild<QLabel *>("lblNoteTitle")->text(), QStringLiteral("Obsah"));
    QCOMPARE(m_form->memText()->textCursor().selectedText(), QStringLiteral("Kontakty....:#2.1"));
    QVERIFY(newestPlace().endsWith(prefix + "1"));

    // The tree row selects the tree item.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(m_form->tvCntText()->currentIndex(), m_form->tvCntData().indexAt(4));
}

void TestResults::checkLinks()
{
    writeNotebook();
    start();
    QTest::keyClick(m_form->memText(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    waitForScan();
    // The broken links first, then one row that holds the unchecked ones folded.
    QCOMPARE(rowNotes(), QStringList({"tree:Zlý sekcia neexistuje", "tree:Súbor súbor neexistuje",
                                      "Chýba....:#9.9 sekcia neexistuje",
                                      ":chyba.txt súbor neexistuje",
                                      u"folded:neoverené: 1 "_qs}));
    QCOMPARE(panel()->lblResultsCount()->text(), QString::fromUtf16(u"chybné: 4, neoverené: 1"));

    // Enter on that row opens it in its place; the list keeps the focus.
    QListView *list = panel()->lstResults();
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(rowNotes(), QStringList({"tree:Zlý sekcia neexistuje",
                                      "tree:Súbor súbor neexistuje",
                                      "Chýba....:#9.9 sekcia neexistuje",
                                      ":chyba.txt súbor neexistuje",
                                      "http://example.sk neoverené"}));
    QCOMPARE(list->currentIndex().row(), 4);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(panel()->lblResultsCount()->text(), QString::fromUtf16(u"chybné: 4, neoverené: 1"));
}

void TestResults::checkRelativeTargets()
{
    // Names starting "./" and "../" are looked for from the notebook's folder, as the
    // links open them: the two that exist are not reported.
    QVERIFY(QDir().mkpath("kniha"));
    QVERIFY(QDir::setCurrent("kniha"));
    writeFile("Notepad.text", "\n" + prefix + "0 O programe\nO programe.\n\n" + prefix
                                  + u"2 Poznámky\nProgram:./nástroj.sh\nHore:../iný.txt\n"_qs
                                  + "Chyba:./nie.sh\n");
    writeFile("Notepad.tree", "O programe:#" + prefix + "0\n" + u"\tVyšší:../iný.txt\n"_qs);
    writeFile("Notepad.bmp", "BM");
    writeFile(u"nástroj.sh"_qs, "#!/bin/sh\n");
    writeFile(u"../iný.txt"_qs, "text\n");
    start();
    QCOMPARE(brokenRowsFromKeys(), u"Chyba:./nie.sh súbor neexistuje"_qs);
}

void TestResults::builtInNotebookHasNoBrokenLinks()
{
    start(); // an empty folder: the built-in notebook is written and loaded
    QTest::keyClick(m_form->memText(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    waitForScan();
    // Nothing broken: the one row is the unchecked addresses folded; a click opens it.
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(model()->row(0).kind, ResultRow::Kind::Folded);
    QListView *list = panel()->lstResults();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(model()->index(0)).center());
    QVERIFY(model()->rowCount() > 10);
    for (int row = 0; row < model()->rowCount(); ++row)
        QVERIFY2(model()->row(row).note == QString::fromUtf16(u"neoverené"), qPrintable(rowText(row)));
    QVERIFY(panel()->lblResultsCount()->text().startsWith(QString::fromUtf16(u"chybné: 0,")));
}

void TestResults::quickJump()
{
    writeNotebook();
    start();
    QTest::keyClick(m_form->memText(), Qt::Key_G, Qt::ControlModifier);
    QVERIFY(panel()->isVisible());
    // Every section while nothing is typed, the read-only ones in front included.
    QCOMPARE(model()->rowCount(),
             LinkScan::Sections(m_form->editorText()).size());
    QTest::keyClicks(panel()->edtResults(), "kon");
    QCOMPARE(model()->rowCount(), 1);
    QTest::keyClick(panel()->edtResults(), Qt::Key_Backspace);
    QTest::keyClick(panel()->edtResults(), Qt::Key_Backspace);
    QTest::keyClick(panel()->edtResults(), Qt::Key_Backspace);
    QTest::keyClicks(panel()->edtResults(), "2");
    QCOMPARE(rowText(0), QString()); // a section row marks nothing
    QCOMPARE(model()->data(model()->index(0), ResultsModel::SectionRole).toString(),
             QString::fromUtf16(u"2  Poznámky"));

    // Enter follows the first: section 2 shown and recorded, the list closed.
    QTest::keyClick(panel()->edtResults(), Qt::Key_Return);
    QCOMPARE(m_form->findChild<QLabel *>("lblNoteTitle")->text(), QString::fromUtf16(u"Poznámky"));
    QCOMPARE(m_form->memText()->textCursor().selectedText(), prefix + "2");
    QVERIFY(newestPlace().endsWith(prefix + "2"));
    QVERIFY(!panel()->isVisible());
    QCOMPARE(QApplication::focusWidget(), m_form->memText());
}

void TestResults::quickJumpListsFragments()
{
    start(); // the built-in notebook, whose contents name fragments as "(§ F1.2.8)"
    QTest::keyClick(m_form->memText(), Qt::Key_G, Qt::ControlModifier);
    QTest::keyClicks(panel()->edtResults(), "F1.2.8");
    QCOMPARE(model()->rowCount(), 1);
    QCOMPARE(rowText(0), prefix + "F1.2.8");
    QCOMPARE(panel()->lblResultsCount()->text(), u"1 výsledok"_qs);

    // Enter goes to the fragment in its section, and the section is recorded.
    QTest::keyClick(panel()->edtResults(), Qt::Key_Return);
    QCOMPARE(m_form->memText()->textCursor().selectedText(), prefix + "F1.2.8");
    QVERIFY(m_form->memText()->textCursor().block().text().endsWith("(" + prefix + "F1.2.8)"));
    QVERIFY(newestPlace().endsWith(prefix + "F1.2"));
}

void TestResults::quickJumpFollowsEdits()
{
    // The section list is kept between openings and follows the edits made meanwhile:
    // a header typed, a header line broken and joined, a header removed.
    writeNotebook();
    start();
    QPlainTextEdit *editor = m_form->memText();
    const auto sectionRows = [this] {
        QStringList rows;
        for (int row = 0; row < model()->rowCount(); ++row) {
            rows << QString::number(model()->row(row).position) + " "
                        + model()->data(model()->index(row), ResultsModel::SectionRole).toString();
        }
        return rows;
    };
    const auto expected = [this] {
        QStringList rows;
        for (const LinkScan::Section &section :
             LinkScan::Sections(m_form->editorText())) {
            rows << QString::number(section.position) + " " + section.identifier
                        + (section.title == section.identifier ? "" : "  " + section.title);
        }
        return rows;
    };
    int shown = 0;
    const auto reopen = [&] {
        QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(panel()->isVisible());
        QCOMPARE(sectionRows(), expected());
        shown = model()->rowCount();
        QTest::keyClick(panel()->edtResults(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), editor);
    };
    reopen();
    const int before = shown;

    moveCaretTo("Jano");
    // Typed key by key; the letters beyond ASCII come as the text of their key events.
    typeText(QString::fromUtf16(u"§") + nbsp + nbsp + nbsp + "2.2 Nové");
    QTest::keyClick(editor, Qt::Key_Return);
    reopen();
    QCOMPARE(shown, before + 1);

    // Typing in a title, then a line break inside a header and the break taken back.
    moveCaretTo("Pomoc.");
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, "ky");
    reopen();
    moveCaretTo("2 Poznámky");
    QTest::keyClick(editor, Qt::Key_Return);
    reopen();
    QTest::keyClick(editor, Qt::Key_Backspace);
    reopen();
    QCOMPARE(shown, before + 1);

    // The typed header removed with its line.
    moveCaretTo(QString::fromUtf16(u"2.2 Nov"));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    QVERIFY(!m_form->editorText().contains(QString::fromUtf16(u"2.2 Nov")));
    reopen();
    QCOMPARE(shown, before);
}

void TestResults::checksFollowEditsAndTree()
{
    // What a check reads once is kept between commands; after edits of headers and
    // fragment addresses, edits elsewhere and a change of the tree, both commands list
    // what a controller that never ran lists.
    writeNotebook();
    start();
    QPlainTextEdit *editor = m_form->memText();
    const auto checkBoth = [&] { compareBothWithFresh("Jano"); };
    checkBoth();
    if (QTest::currentTestFailed())
        return;

    // A header typed: the link to 9.9 is no longer broken.
    moveCaretTo("Jano");
    typeText(prefix + "9.9 Nové");
    QTest::keyClick(editor, Qt::Key_Return);
    checkBoth();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!brokenRowsFromKeys().contains(":#9.9"));

    // The header renamed: broken again.
    moveCaretTo(QString::fromUtf16(u"9 Nové"));
    QTest::keyClick(editor, Qt::Key_Delete);
    typeText("8");
    checkBoth();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(brokenRowsFromKeys().contains(":#9.9"));

    // A fragment address typed in a line: the tree item leading to 7 leads there.
    moveCaretTo("Jano");
    QTest::keyClick(editor, Qt::Key_End);
    typeText(" (" + prefix + "7)");
    checkBoth();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!brokenRowsFromKeys().contains(QString::fromUtf16(u"tree:Zlý")));

    // An edit with no section sign: the places after it move.
    moveCaretTo("O programe.");
    typeText("Slovo ");
    checkBoth();
    if (QTest::currentTestFailed())
        return;

    // The typed header removed with its line, and the fragment's parenthesis.
    moveCaretTo(QString::fromUtf16(u"9.8 Nov"));
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Delete);
    moveCaretTo("(" + prefix + "7)");
    QTest::keyClick(editor, Qt::Key_Delete);
    QVERIFY(!m_form->editorText().contains("(" + prefix));
    checkBoth();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(brokenRowsFromKeys().contains(QString::fromUtf16(u"tree:Zlý")));

    // The tree's broken item deleted with the tree's own key.
    ContentTreeView *tree = m_form->tvCntText();
    const int items = m_form->tvCntData().nodeCount();
    tree->setCurrentIndex(m_form->tvCntData().indexAt(5));
    QCOMPARE(m_form->tvCntData().caption(tree->currentIndex()), QString::fromUtf16(u"Zlý"));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(m_form->tvCntData().nodeCount(), items - 1);
    editor->setFocus();
    checkBoth();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!brokenRowsFromKeys().contains(QString::fromUtf16(u"tree:Zlý")));
}

void TestResults::checkReadsEditedLinesAgain()
{
    // The links a check reads are kept and only the edited lines read again: after each
    // kind of edit both commands list what a controller that never ran lists.
    writeNotebook();
    {
        // A tree item whose caption, written before a colon, the link rules look up.
        QFile tree("Notepad.tree");
        QVERIFY(tree.open(QIODevice::Append));
        tree.write(QString("\tZlý-a:#" + prefix + "8\r\n").toUtf8());
    }
    start();
    QPlainTextEdit *editor = m_form->memText();
    const auto key = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(editor, key, modifiers);
    };
    const QString missing = QString::fromUtf16(u" sekcia neexistuje");
    const auto checkBoth = [&] {
        compareBothWithFresh("Jano");
        return !QTest::currentTestFailed();
    };
    if (!checkBoth())
        return;

    // A broken link typed at the end of a line.
    moveCaretTo("Jano");
    key(Qt::Key_End);
    typeText(" :#99");
    if (!checkBoth())
        return;
    QVERIFY(brokenRowsFromKeys().contains(":#99" + missing));

    // A line broken just before its link, then joined again: the link moves to the
    // next line and back.
    moveCaretTo(":#9.9");
    key(Qt::Key_Return);
    if (!checkBoth())
        return;
    key(Qt::Key_Backspace);
    if (!checkBoth())
        return;

    // A line with a link deleted, the deletion undone.
    moveCaretTo(QString::fromUtf16(u"  Chýba"));
    key(Qt::Key_Home);
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Delete);
    if (!checkBoth())
        return;
    QVERIFY(!brokenRowsFromKeys().contains(":#9.9" + missing));
    key(Qt::Key_Z, Qt::ControlModifier);
    if (!checkBoth())
        return;
    QVERIFY(brokenRowsFromKeys().contains(":#9.9" + missing));

    // Lines with links pasted into the middle of a line.
    QApplication::clipboard()->setText(QString("A :#2.1\nB :#8.8\nC :zle.txt "));
    moveCaretTo(QString::fromUtf16(u"poznámky, kontakt"));
    key(Qt::Key_V, Qt::ControlModifier);
    if (!checkBoth())
        return;
    QVERIFY(brokenRowsFromKeys().contains(":#8.8" + missing));

    // The header the typed link leads to: no longer broken.
    moveCaretTo("Jano");
    typeText(prefix + "99 Nová");
    key(Qt::Key_Return);
    if (!checkBoth())
        return;
    QVERIFY(!brokenRowsFromKeys().contains(":#99" + missing));

    // The hard spaces shown and hidden.
    QAction *shown = m_form->menus()->action(MainMenus::Entry::PopupHardSpaceVisible);
    key(Qt::Key_Space, Qt::AltModifier);
    QVERIFY(shown->isChecked());
    if (!checkBoth())
        return;
    key(Qt::Key_Space, Qt::AltModifier);
    QVERIFY(!shown->isChecked());
    if (!checkBoth())
        return;

    // A word the rules read through a tree name leads to its item's section; with the
    // item deleted it is no link.
    moveCaretTo("Jano");
    typeText(QString::fromUtf16(u"Zlý-a:"));
    key(Qt::Key_Return);
    if (!checkBoth())
        return;
    QVERIFY(brokenRowsFromKeys().contains(QString::fromUtf16(u"Zlý-a:") + missing));
    ContentTreeView *tree = m_form->tvCntText();
    ContentModel &items = m_form->tvCntData();
    for (int node = 0; node < items.nodeCount(); ++node) {
        if (items.caption(items.indexAt(node)) == QString::fromUtf16(u"Zlý-a"))
            tree->setCurrentIndex(items.indexAt(node));
    }
    QCOMPARE(items.caption(tree->currentIndex()), QString::fromUtf16(u"Zlý-a"));
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Minus, Qt::KeypadModifier);
    editor->setFocus();
    if (!checkBoth())
        return;
    QVERIFY(!brokenRowsFromKeys().contains(QString::fromUtf16(u"Zlý-a:")));

    // A tree item deleted, then every edit undone, to the text as loaded.
    tree->setCurrentIndex(m_form->tvCntData().indexAt(1));
    QCOMPARE(m_form->tvCntData().caption(tree->currentIndex()), "Obsah");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Minus, Qt::KeypadModifier);
    editor->setFocus();
    if (!checkBoth())
        return;
    while (editor->document()->isUndoAvailable())
        key(Qt::Key_Z, Qt::ControlModifier);
    if (!checkBoth())
        return;
    QVERIFY(!brokenRowsFromKeys().contains(":#99" + missing));
}

// Once the window has been left alone after loading, the notebook's links are read on
// the workers; typing puts that off. The first check then needs no scan and lists what
// a controller that never ran lists.
void TestResults::linksAreReadAheadAfterLoading()
{
    writeNotebook();
    start();
    QPlainTextEdit *editor = m_form->memText();
    moveCaretTo("Jano");
    for (int i = 0; i < 8; ++i) {
        QTest::qWait(250);
        QVERIFY(!m_form->results()->linksKept());
        if (i % 2 == 0)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, "x", Qt::NoModifier);
        else
            QTest::keyClick(editor, Qt::Key_Backspace);
    }
    QTRY_VERIFY_WITH_TIMEOUT(m_form->results()->linksKept(), 10000);

    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!m_form->results()->scanning());
    QTest::keyClick(panel()->lstResults(), Qt::Key_Escape);
    compareBothWithFresh("Jano");
}

// A check asked for while the links are being read ahead takes over what is read.
void TestResults::checkTakesOverTheLinksBeingReadAhead()
{
    writeNotebook();
    {
        QFile text("Notepad.text");
        QVERIFY(text.open(QIODevice::Append));
        QByteArray lines;
        for (int i = 0; i < 100000; ++i)
            lines += "Pozri Kontakty....:#2.1, Chyba....:#9.9 a :chyba.txt.\r\n";
        text.write(lines);
    }
    start();
    QVERIFY(QTest::qWaitFor([this] { return m_form->results()->readingLinksAhead(); }, 10000));
    compareWithFresh(Qt::Key_K, &ResultsController::CheckLinks);
    QVERIFY(m_form->results()->linksKept());
}

void TestResults::checksFollowRandomEdits()
{
    // Random edits as the editor and the commands make them (undo and redo included),
    // each few followed by both commands: the same rows as a controller that never ran.
    writeNotebook();
    start();
    QTextDocument *document = m_form->memText()->document();
    const QStringList pieces = {"a", "\n", ":#", ":#2.1", ":#9", prefix + "9 Nová\n",
                                "x.txt ", nbsp + nbsp + nbsp + "2.1" + nbsp + nbsp + "K",
                                "Kontakty....:#1\n", "(" + prefix + "7)", "Jano ", "#"};
    QRandomGenerator random(13);
    for (int round = 0; round < 40; ++round) {
        for (int edits = 1 + random.bounded(3); edits > 0; --edits)
            RandomEdits::apply(document, random, pieces);
        compareBothWithFresh(random.bounded(2) ? "Jano" : "Kontakty");
        if (QTest::currentTestFailed()) {
            qWarning() << m_form->editorText();
            return;
        }
    }
}

QTEST_MAIN(TestResults)
#include "tst_results.moc"
