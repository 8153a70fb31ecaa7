/*
 * Checks how a key becomes a superscript character and how a date and time become text. The checks
 * are table-driven: a _data slot declares columns and rows, and QtTest runs the slot of the same
 * name once per row. QFETCH looks a column up by name and type, so both must agree with addColumn.
 */
#include "editing/textinserts.h"

#include <QTest>

class TestTextInserts : public QObject
{
    Q_OBJECT

private slots:
    void superscriptForKey_data();
    void superscriptForKey();
    void dateTimeText_data();
    void dateTimeText();
};

void TestTextInserts::superscriptForKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("mark");

    QTest::newRow("a") << int(Qt::Key_A) << false << u"\u1D43"_qs;
    QTest::newRow("p") << int(Qt::Key_P) << false << u"\u1D56"_qs;
    QTest::newRow("q types nothing") << int(Qt::Key_Q) << false << "";
    QTest::newRow("r") << int(Qt::Key_R) << false << u"\u02B3"_qs;
    QTest::newRow("z") << int(Qt::Key_Z) << false << u"\u1DBB"_qs;
    QTest::newRow("keypad 1") << int(Qt::Key_1) << true << u"\u00B9"_qs;
    // In these rows a digit gives a mark only with the keypad flag and a letter only without it,
    // so Key_2 is ² here but nothing in the main-row case.
    QTest::newRow("keypad 2") << int(Qt::Key_2) << true << u"\u00B2"_qs;
    QTest::newRow("keypad 3") << int(Qt::Key_3) << true << u"\u00B3"_qs;
    QTest::newRow("keypad 4") << int(Qt::Key_4) << true << "";
    QTest::newRow("main-row 2") << int(Qt::Key_2) << false << "";
    QTest::newRow("keypad letter code") << int(Qt::Key_A) << true << "";
    QTest::newRow("F1") << int(Qt::Key_F1) << false << "";
}

void TestTextInserts::superscriptForKey()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, mark);
    const QChar c = TextInserts::SuperscriptForKey(key, keypad);
    // QString(QChar()) would hold one U+0000 unit and differ from the empty mark, hence the detour
    // over isNull().
    QCOMPARE(c.isNull() ? QString() : QString(c), mark);
}

void TestTextInserts::dateTimeText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");

    const QDate date(2026, 3, 5);
    // The Slovak long time format ends with the time zone, which is left out.
    QTest::newRow("Slovak") << "sk_SK" << QDateTime(date, QTime(9, 7, 3)) << "5. 3. 2026 9:07:03";
    // Exactly 0:00:00 drops the time; one second later it is back.
    QTest::newRow("Slovak midnight") << "sk_SK" << QDateTime(date, QTime(0, 0)) << "5. 3. 2026";
    QTest::newRow("one second after midnight")
        << "sk_SK" << QDateTime(date, QTime(0, 0, 1)) << "5. 3. 2026 0:00:01";
}

void TestTextInserts::dateTimeText()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    QCOMPARE(TextInserts::DateTimeText(when, QLocale(locale)), text);
}

QTEST_GUILESS_MAIN(TestTextInserts)
#include "tst_textinserts.moc"
