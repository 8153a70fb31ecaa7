/*
 * Checks, from one table, how a new line is begun after a list line. Each row gives the previous
 * line, the text after the caret and a mode, and continueList compares the resulting line and its
 * caret column. Continue counts the marker on, IndentOnly replaces it with blanks, and WholeLine
 * repeats the line with its number raised.
 */
#include "editing/listcontinuation.h"

#include <QTest>

using ListContinuation::Mode;

// Lets the table hold Mode values: addColumn and QFETCH work through Qt's meta-types.
Q_DECLARE_METATYPE(ListContinuation::Mode)

class TestListContinuation : public QObject
{
    Q_OBJECT

private slots:
    void continueList_data();
    void continueList();
};

void TestListContinuation::continueList_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("current");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("caret");

    const Mode next = Mode::Continue;
    const Mode indent = Mode::IndentOnly;
    const Mode whole = Mode::WholeLine;
    // previous line, the text after the caret, mode -> new line, caret column
    QTest::newRow("number") << "1. Milk" << "" << next << "2. " << 3;
    QTest::newRow("indented number") << "  12. Eggs" << "" << next << "  13. " << 6;
    QTest::newRow("dotted number") << "1.2.3 Item" << "" << next << "1.2.4 " << 6;
    // The longer number uses up the blank after it, so the item's text still starts at column 3.
    QTest::newRow("nine keeps the column") << "9. Item" << "" << next << "10." << 3;
    // A tab is not used up in this way, so the line grows by the extra digit.
    QTest::newRow("tab after number stays") << "<9>\tItem" << "" << next << "<10>\t" << 5;
    QTest::newRow("letter") << "a) first" << "" << next << "b) " << 3;
    // The letter is raised by its character code, and "{" follows "z".
    QTest::newRow("z goes on to brace") << "z) last" << "" << next << "{) " << 3;
    QTest::newRow("capital stays") << "A) first" << "" << next << "A) " << 3;
    QTest::newRow("hyphen bullet") << "- item" << "" << next << "- " << 2;
    QTest::newRow("asterisk bullet") << "* item" << "" << next << "* " << 2;
    QTest::newRow("square bullet") << u"\u25A0 item"_qs << "" << next << u"\u25A0 "_qs << 2;
    QTest::newRow("tab and circle") << u"\t\u25CB item"_qs << "" << next << u"\t\u25CB "_qs
                                    << 3;
    QTest::newRow("header line") << u"\u00A7\u00A0\u00A0\u00A02.1 Kontakty"_qs << ""
                                 << next << u"\u00A7\u00A0\u00A0\u00A02.2 "_qs << 8;
    // A marker need not start the line: the letter before ")" is raised, so "parens" becomes
    // "parent".
    QTest::newRow("prose with parenthesis")
        << "Word (in parens) more words" << "" << next << "Word (in parent) " << 17;
    QTest::newRow("no list") << "Plain text" << "" << next << "" << 0;
    // The caret goes behind the carried text: 3 for "2. " and 9 for "and bread".
    QTest::newRow("rest of the line follows") << "1. Milk" << "and bread" << next
                                              << "2. and bread" << 12;
    // The number must not be held in a signed 32-bit integer, where adding one would overflow.
    QTest::newRow("largest 32-bit number counts on")
        << "2147483647. x" << "" << next << "2147483648. " << 12;
    // A number of eleven digits is copied unchanged instead of being counted on.
    QTest::newRow("too long a number stays")
        << "99999999999. x" << "" << next << "99999999999. " << 13;
    QTest::newRow("indent only after number") << "  1. text" << "" << indent << "     " << 5;
    // The tab is kept and only the bullet and its blank become spaces, so the text lines up at any
    // tab width.
    QTest::newRow("indent only after tab bullet") << "\t- text" << "" << indent << "\t  " << 3;
    QTest::newRow("indent only with rest") << "- a" << "b" << indent << "  b" << 3;
    QTest::newRow("whole line counted on") << "Room 7" << "" << whole << "Room 8" << 6;
    QTest::newRow("whole line without number") << "Plain text" << "" << whole
                                               << "Plain text" << 10;
    // Here the caret stays before the carried text, at 6, unlike in the other two modes.
    QTest::newRow("whole line caret before rest") << "Room 7" << "tail" << whole
                                                  << "Room 8tail" << 6;
}

void TestListContinuation::continueList()
{
    QFETCH(QString, previous);
    QFETCH(QString, current);
    QFETCH(Mode, mode);
    QFETCH(QString, expected);
    QFETCH(int, caret);

    const ListContinuation::NewLine line = ListContinuation::Continue(previous, current, mode);
    QCOMPARE(line.text, expected);
    QCOMPARE(line.caret, caret);
}

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestListContinuation)
#include "tst_listcontinuation.moc"
