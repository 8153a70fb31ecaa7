/*
 * Drives the find panel against a text memo in a real window and judges it by the memo's
 * selection. QtTest runs init before each test function and data row and cleanup after it, so the
 * tests share member pointers but no state. Keys go straight to the panel's field, and the result
 * is read back as a pair of character offsets, end exclusive, with a line break counted as one
 * character.
 */
#include "editing/ui/findpanel.h"
#include "storage/ui/notebookdocument.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>

namespace {

// The anchor goes to `from` and the caret to `to`. Equal values give a bare caret, as
// failedCommandLeavesTheCaret needs.
void select(QPlainTextEdit *memo, int from, int to)
{
    QTextCursor cursor(memo->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

// Without a selection both values are the caret's position, so {12, 12} means a caret at 12 and
// nothing selected.
QPair<int, int> selection(const QPlainTextEdit *memo)
{
    return {memo->textCursor().selectionStart(), memo->textCursor().selectionEnd()};
}

} // namespace

class TestFindPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findNextWrapsThroughLetterCases();
    void typingExtendsTheMatchUntilItFails();
    void findTakesTheSelection();
    void findNextWithoutSearchTextRunsFind();
    void enterReleaseFindsNext();
    void failedCommandLeavesTheCaret();
    void closes_data();
    void closes();
    void moveKeepsOpenState();

private:
    QWidget *m_window = nullptr;
    QHBoxLayout *m_bar = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    FindPanel *m_panel = nullptr;
};

void TestFindPanel::init()
{
    m_window = new QWidget;
    auto *column = new QVBoxLayout(m_window);
    m_bar = new QHBoxLayout;
    column->addLayout(m_bar);
    // The stretch takes index 0 of the bar, which is why the panel goes in at index 1.
    m_bar->addStretch();
    m_memo = new QPlainTextEdit;
    column->addWidget(m_memo);
    m_panel = new FindPanel(m_memo, *new NotebookDocument(m_memo->document(), m_memo),
                            m_window);
    m_panel->moveTo(m_bar, 1);
    m_window->show();
    m_window->activateWindow();
    // Qt gives keyboard focus only inside an active window; without this wait the hasFocus checks
    // could fail at random.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_memo->setFocus();
}

void TestFindPanel::cleanup()
{
    // The memo and the layouts belong to the window and go with it, so they must not be deleted
    // separately.
    delete m_window;
}

void TestFindPanel::findNextWrapsThroughLetterCases()
{
    m_memo->setPlainText("jeden dom\nDom dva\nraz DOM");
    // No search text is set yet, so the first findNext takes the selected "dom" as its text and
    // moves on to "Dom" at 10.
    select(m_memo, 6, 9);
    m_panel->findNext();
    QCOMPARE(selection(m_memo), qMakePair(10, 13));
    m_panel->findNext();
    QCOMPARE(selection(m_memo), qMakePair(22, 25));
    // "DOM" at 22 is the last match, so the search starts over from the top and comes to 6 again.
    m_panel->findNext();
    QCOMPARE(selection(m_memo), qMakePair(6, 9));
}

void TestFindPanel::typingExtendsTheMatchUntilItFails()
{
    m_memo->setPlainText("kosa\nkostol kostra");
    m_panel->find();
    QTRY_VERIFY(m_panel->field()->hasFocus());

    // Each letter searches again from the start of the current match, not from its end: "kos"
    // stays in "kosa", "kost" has to move to 5 and "kostr" to 12.
    const QList<QPair<char, QPair<int, int>>> steps = {
        {'k', {0, 1}}, {'o', {0, 2}}, {'s', {0, 3}},    // kosa
        {'t', {5, 9}},                                  // kostol
        {'r', {12, 17}},                                // kostra
        {'x', {12, 12}},                                // fails at the match's start
    };
    for (const auto &[letter, expected] : steps) {
        QTest::keyClick(m_panel->field(), letter);
        QCOMPARE(selection(m_memo), expected);
    }
    QCOMPARE(m_panel->searchText(), QStringLiteral("kostrx"));

    // The failed search left the caret at 12, so the shortened "kostr" is found again in the same
    // place.
    QTest::keyClick(m_panel->field(), Qt::Key_Backspace);
    QCOMPARE(selection(m_memo), qMakePair(12, 17));
    // An empty field drops the selection but keeps the caret at the match's start.
    m_panel->field()->clear();
    QCOMPARE(selection(m_memo), qMakePair(12, 12));
}

void TestFindPanel::findTakesTheSelection()
{
    m_memo->setPlainText(u"d\u00F4m x\nD\u00D4M"_qs);
    select(m_memo, 0, 3);
    m_panel->find();
    QCOMPARE(m_panel->field()->text(), u"d\u00F4m"_qs);
    QCOMPARE(m_panel->searchText(), u"d\u00F4m"_qs);
    // The selected text is the search text, and the search goes past it at once, to the capital
    // form on the second line. Letter case is ignored for accented letters too.
    QCOMPARE(selection(m_memo), qMakePair(6, 9));
    QVERIFY(m_panel->isVisible());
    QTRY_VERIFY(m_panel->field()->hasFocus());
    // The cursor stands after the three letters taken over, so further typing extends them.
    QCOMPARE(m_panel->field()->cursorPosition(), 3);
}

void TestFindPanel::findNextWithoutSearchTextRunsFind()
{
    m_memo->setPlainText("abc");
    QVERIFY(!m_panel->isVisible());
    m_panel->findNext();
    QVERIFY(m_panel->isVisible());
    QTRY_VERIFY(m_panel->field()->hasFocus());
    QCOMPARE(selection(m_memo), qMakePair(0, 0));
}

void TestFindPanel::enterReleaseFindsNext()
{
    m_memo->setPlainText("dom\nxx dom\nDOM");
    m_panel->find();
    QTest::keyClicks(m_panel->field(), "dom");
    QCOMPARE(selection(m_memo), qMakePair(0, 3));
    // The press alone must not move the match; the search waits for the release, which goes from 0
    // to 7.
    QTest::keyPress(m_panel->field(), Qt::Key_Return);
    QCOMPARE(selection(m_memo), qMakePair(0, 3));
    QTest::keyRelease(m_panel->field(), Qt::Key_Return);
    QCOMPARE(selection(m_memo), qMakePair(7, 10));
    QTest::keyClick(m_panel->field(), Qt::Key_Enter);
    QCOMPARE(selection(m_memo), qMakePair(11, 14));
    QTest::keyClick(m_panel->field(), Qt::Key_Return);
    QCOMPARE(selection(m_memo), qMakePair(0, 3));
}

void TestFindPanel::failedCommandLeavesTheCaret()
{
    m_memo->setPlainText("abc def");
    m_panel->find();
    QTest::keyClicks(m_panel->field(), "de");
    QCOMPARE(selection(m_memo), qMakePair(4, 6));
    // Moves the caret away from the match, so that a failed search that jumped back to 4 would
    // show.
    select(m_memo, 2, 2);
    QTest::keyClicks(m_panel->field(), "x");
    QCOMPARE(selection(m_memo), qMakePair(2, 2));
    m_panel->findNext();
    QCOMPARE(selection(m_memo), qMakePair(2, 2));
    QTest::keyClick(m_panel->field(), Qt::Key_Return);
    QCOMPARE(selection(m_memo), qMakePair(2, 2));
}

void TestFindPanel::closes_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("x button") << true;
    QTest::newRow("Escape in the field") << false;
}

void TestFindPanel::closes()
{
    QFETCH(bool, byButton);
    m_memo->setPlainText("abc");
    m_panel->find();
    QTRY_VERIFY(m_panel->field()->hasFocus());
    if (byButton) {
        auto *button = m_panel->findChild<QToolButton *>("sbHideFind");
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("x"));
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::keyClick(m_panel->field(), Qt::Key_Escape);
    }
    QVERIFY(!m_panel->isVisible());
    QVERIFY(!m_panel->isOpen());
    // Both ways of closing must hand the focus back to the memo. Focus may arrive late, hence the
    // retry.
    QTRY_VERIFY(m_memo->hasFocus());
}

void TestFindPanel::moveKeepsOpenState()
{
    auto *other = new QHBoxLayout;
    static_cast<QVBoxLayout *>(m_window->layout())->addLayout(other);

    m_panel->find();
    m_panel->moveTo(other, 0);
    QVERIFY(m_panel->isVisible());
    m_panel->hidePanel();
    m_panel->moveTo(m_bar, 1);
    // A layout may show a widget it is given through a queued call, so a closed panel that
    // reappeared would be seen only once the events have run.
    QCoreApplication::processEvents();
    QVERIFY(!m_panel->isVisible());
}

QTEST_MAIN(TestFindPanel)
#include "tst_findpanel.moc"
