/*
 * Checks the comparison that marks which lines of two texts differ. compare() splits both texts
 * with Lines(), hands them to Compare() and checks the marks of each side, the two counts and
 * same() against the strings of compare_data(). The last test gives Compare() a small limit and
 * expects a coarser marking.
 */
#include "versions/linediff.h"

#include <QTest>

class TestLineDiff : public QObject
{
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void tooLargeMarksTheWholeMiddle();
};

// Marks are written as a string per side: "1" a marked line, "0" an unmarked one.
void TestLineDiff::compare_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("beforeMarks");
    QTest::addColumn<QString>("afterMarks");

    QTest::newRow("same") << "a\nb\n" << "a\nb\n" << "00" << "00";
    QTest::newRow("one letter in the middle") << "a\nb\nc\n" << "a\nbX\nc\n" << "010" << "010";
    QTest::newRow("line added") << "a\nc\n" << "a\nb\nc\n" << "00" << "010";
    QTest::newRow("line removed") << "a\nb\nc\n" << "a\nc\n" << "010" << "00";
    QTest::newRow("from nothing") << "" << "a\nb\n" << "" << "11";
    QTest::newRow("to nothing") << "a\n" << "" << "1" << "";
    // The longest sequence both sides share is b, c, d, so only a is marked, once at its old place
    // and once at its new one.
    QTest::newRow("moved line") << "a\nb\nc\nd\n" << "b\nc\na\nd\n" << "1000" << "0010";
    // Matching x, x would leave as many marks as matching x, y; the row settles on x, y.
    QTest::newRow("repeated lines") << "x\nx\ny\n" << "x\ny\nx\n" << "010" << "001";
    QTest::newRow("no break at the end is the same line") << "a\nb" << "a\nb\n" << "00"
                                                          << "00";
}

void TestLineDiff::compare()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, beforeMarks);
    QFETCH(QString, afterMarks);
    const LineDiff::Marks marks =
        LineDiff::Compare(LineDiff::Lines(before), LineDiff::Lines(after));
    const auto text = [](const QList<bool> &list) {
        QString s;
        for (const bool b : list)
            s += b ? u'1' : u'0';
        return s;
    };
    QCOMPARE(text(marks.before), beforeMarks);
    QCOMPARE(text(marks.after), afterMarks);
    QCOMPARE(marks.removed, int(beforeMarks.count(u'1')));
    QCOMPARE(marks.added, int(afterMarks.count(u'1')));
    // Equal mark strings are not enough: 010 against 010 is a line changed on both sides, so
    // same() also needs them free of marks.
    QCOMPARE(marks.same(), beforeMarks == afterMarks && !beforeMarks.contains(u'1'));
}

void TestLineDiff::tooLargeMarksTheWholeMiddle()
{
    const QStringList before{"head", "a", "b", "c", "tail"};
    const QStringList after{"head", "b", "x", "tail"};
    const LineDiff::Marks matched = LineDiff::Compare(before, after);
    QCOMPARE(matched.before, (QList<bool>{false, true, false, true, false}));
    // With the limit of 4 even the shared b is marked, and only the equal lines at the two ends
    // stay unmarked.
    const LineDiff::Marks whole = LineDiff::Compare(before, after, 4);
    QCOMPARE(whole.before, (QList<bool>{false, true, true, true, false}));
    QCOMPARE(whole.after, (QList<bool>{false, true, true, false}));
}

QTEST_GUILESS_MAIN(TestLineDiff)
#include "tst_linediff.moc"
