#include "editing/ui/findinmemo.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

void select(QPlainTextEdit &memo, int from, int to)
{
    QTextCursor cursor(memo.document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
}

// The line at the top of the editor's view.
int topLine(const QPlainTextEdit &memo)
{
    return memo.cursorForPosition(QPoint(0, 0)).blockNumber();
}

} // namespace

class TestFindInMemo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startModes_data();
    void startModes();
    void matchLineAtTop_data();
    void matchLineAtTop();
    void seesEditsMadeBetweenSearches();

private:
    QPlainTextEdit *m_memo = nullptr;
};

void TestFindInMemo::init()
{
    m_memo = new QPlainTextEdit;
}

void TestFindInMemo::cleanup()
{
    delete m_memo;
    m_memo = nullptr;
}

void TestFindInMemo::startModes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selFrom");
    QTest::addColumn<int>("selTo");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("expFrom"); // selection after the search
    QTest::addColumn<int>("expTo");

    QTest::newRow("-1 starts after the caret") << "dom\ndom" << 0 << 3 << "DOM" << -1 << true << 4
                                               << 7;
    QTest::newRow("-1 only match before the caret") << "dom\nxyz" << 5 << 5 << "dom" << -1 << true
                                                    << 0 << 3;
    QTest::newRow("-1 caret at 0, match at 0") << "dom\nxyz" << 0 << 0 << "dom" << -1 << true << 0
                                               << 3;
    QTest::newRow("-1 only match under the caret") << "xdom\nx" << 1 << 1 << "dom" << -1
                                                   << true << 1 << 4;
    QTest::newRow("0 from the beginning") << "dom\ndom" << 6 << 6 << "dom" << 0 << true << 0 << 3;
    QTest::newRow(">0 includes the start") << "dom\ndom" << 0 << 0 << "dom" << 4 << true << 4 << 7;
    QTest::newRow(">0 wraps to an earlier match") << "dom\nxyz" << 0 << 0 << "dom" << 2 << true
                                                  << 0 << 3;
    QTest::newRow(">0 beyond the end") << "dom" << 0 << 0 << "dom" << 99 << true << 0 << 3;
    QTest::newRow("small a acute finds capital") << "a \u00C1" << 0 << 0 << u"\u00E1"_qs << -1
                                                 << true << 2 << 3;
    QTest::newRow("a acute misses plain a") << "xa a" << 1 << 1 << u"\u00E1"_qs << -1 << false
                                            << 1 << 1;
    QTest::newRow("hard spaces of a header") << u"\u00A7   1\n\u00A7\u00A0\u00A0\u00A01"_qs << 0
                                             << 0 << u"\u00A7\u00A0\u00A0\u00A01"_qs << 0 << true
                                             << 6 << 11;
    QTest::newRow("-1 nothing: caret stays") << "abc\ndef" << 5 << 7 << "x" << -1 << false << 5
                                             << 5;
    QTest::newRow(">0 nothing: caret at start") << "abc\ndef" << 0 << 2 << "x" << 5 << false << 5
                                                << 5;
    QTest::newRow("empty text never matches") << "abc" << 1 << 2 << "" << -1 << false << 1 << 1;
}

void TestFindInMemo::startModes()
{
    QFETCH(QString, text);
    QFETCH(int, selFrom);
    QFETCH(int, selTo);
    QFETCH(QString, needle);
    QFETCH(int, start);
    QFETCH(bool, found);
    QFETCH(int, expFrom);
    QFETCH(int, expTo);

    m_memo->setPlainText(text);
    select(*m_memo, selFrom, selTo);
    QCOMPARE(FindInMemo(m_memo, needle, start), found);
    QCOMPARE(m_memo->textCursor().selectionStart(), expFrom);
    QCOMPARE(m_memo->textCursor().selectionEnd(), expTo);
}

void TestFindInMemo::matchLineAtTop_data()
{
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("matchLine");

    QTest::newRow("far below") << 0 << 250;
    QTest::newRow("already in view") << 0 << 3;
    QTest::newRow("above the view, by wrapping") << 400 << 20;
    QTest::newRow("in the last screen") << 0 << 499;
}

void TestFindInMemo::matchLineAtTop()
{
    QFETCH(int, caretLine);
    QFETCH(int, matchLine);

    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("riadok %1 koniec").arg(i, 3, 10, QChar('0'));
    m_memo->setPlainText(lines.join('\n'));
    m_memo->setFixedSize(300, 200);
    m_memo->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_memo));
    QTextCursor cursor(m_memo->document()->findBlockByNumber(caretLine));
    m_memo->setTextCursor(cursor);

    QVERIFY(FindInMemo(m_memo, lines[matchLine].left(10), -1));
    QCOMPARE(m_memo->textCursor().blockNumber(), matchLine);
    QScrollBar *bar = m_memo->verticalScrollBar();
    if (matchLine <= bar->maximum()) {
        QCOMPARE(topLine(*m_memo), matchLine);
    } else {
        // The view cannot go past the end: it shows the last screen with the match.
        QVERIFY(topLine(*m_memo) < matchLine);
        QVERIFY(m_memo->viewport()->rect().contains(m_memo->cursorRect()));
    }
}

void TestFindInMemo::seesEditsMadeBetweenSearches()
{
    m_memo->setPlainText("abc");
    QVERIFY(!FindInMemo(m_memo, u"xyz", 0));
    m_memo->moveCursor(QTextCursor::End);
    m_memo->insertPlainText(" XYZ");
    QVERIFY(FindInMemo(m_memo, u"xyz", 0));
    QCOMPARE(m_memo->textCursor().selectionStart(), 4);
}

QTEST_MAIN(TestFindInMemo)
#include "tst_findinmemo.moc"
