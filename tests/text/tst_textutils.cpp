/*
 * Checks the string helpers for cutting, trimming and replacing, and the search for single units
 * that works on blocks of text. The helpers are driven by tables of inputs and expected results,
 * with rows for empty texts, empty sets and characters outside the basic plane. CutFirst() and
 * TrimLeftChars() give a second result through an argument, which is checked along with the
 * returned one. The block search has no table: nested loops build the texts and work out the
 * expected places themselves.
 */
#include "text/textutils.h"

#include <QTest>

using namespace TextUtils;

namespace {
const QString nbsp(QChar(0x00A0));
// The start of a section header line: the section sign and three no-break spaces.
const QString headerPrefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
// The characters a name loses when it becomes a tree caption.
const QString captionSet = QStringLiteral(u" :|()[]{}<>\u201E\u201C\"");
} // namespace

class TestTextUtils : public QObject
{
    Q_OBJECT

private slots:
    void cutFirst_data();
    void cutFirst();
    void trimLeftChars_data();
    void trimLeftChars();
    void trimRightChars_data();
    void trimRightChars();
    void trimTrailingBlanks();
    void replaceText_data();
    void replaceText();
    void replaceEachChar_data();
    void replaceEachChar();
    void unitsFoundAcrossBlocks();
};

void TestTextUtils::cutFirst_data()
{
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("rest");

    // The part before the delimiter is returned, the part after it stays in the text, and the
    // delimiter itself is dropped.
    QTest::newRow("found") << ":" << "Obsah:#1" << "Obsah" << "#1";
    // When the delimiter is absent the whole text is returned and nothing remains, so a loop that
    // cuts until the text is empty comes to an end.
    QTest::newRow("absent") << ":" << "Obsah" << "Obsah" << "";
    QTest::newRow("at start") << ":" << ":abc" << "" << "abc";
    QTest::newRow("at end") << ":" << "abc:" << "abc" << "";
    QTest::newRow("first of several") << ":" << "a:b:c" << "a" << "b:c";
    // An empty delimiter counts as absent. QString::indexOf() would find it at 0, which would give
    // an empty head and leave the text uncut.
    QTest::newRow("empty delimiter never found") << "" << "abc" << "abc" << "";
    QTest::newRow("empty text") << ":" << "" << "" << "";
    QTest::newRow("longer delimiter") << "]" << "[Poznámky] a" << "[Poznámky" << " a";
}

void TestTextUtils::cutFirst()
{
    QFETCH(QString, delimiter);
    QFETCH(QString, text);
    QFETCH(QString, head);
    QFETCH(QString, rest);

    // CutFirst() changes its argument, so this has to run before the rest is compared. The text is
    // a local copy of the row's value.
    QCOMPARE(CutFirst(delimiter, text), head);
    QCOMPARE(text, rest);
}

void TestTextUtils::trimLeftChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("removed");

    QTest::newRow("brackets") << "([{Obsah" << "([{" << "Obsah" << 3;
    QTest::newRow("only members") << "..." << "." << "" << 3;
    QTest::newRow("empty text") << "" << "." << "" << 0;
    QTest::newRow("empty set") << "..a" << "" << "..a" << 0;
    QTest::newRow("none") << "abc" << "." << "abc" << 0;
    // The set is a collection of characters, not a string to match: its members stand in another
    // order than in the text and still all three are removed.
    QTest::newRow("nbsp and ellipsis") << (nbsp + QStringLiteral(u"\u2026.x")) << (nbsp + QStringLiteral(u".\u2026"))
                                       << "x" << 3;
    // A code point outside the basic plane counts once.
    QTest::newRow("astral") << QStringLiteral(u"\U0001D400\U0001D400b")
                            << QStringLiteral(u"\U0001D400") << "b" << 2;
}

void TestTextUtils::trimLeftChars()
{
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(QString, result);
    QFETCH(int, removed);

    // Starts at a value no row expects, so a count that was never written also fails in the rows
    // where nothing is removed.
    int count = -1;
    QCOMPARE(TrimLeftChars(text, set, &count), result);
    QCOMPARE(count, removed);
}

void TestTextUtils::trimRightChars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("result");

    QTest::newRow("dots") << "Obsah..." << "." << "Obsah";
    QTest::newRow("only members") << "...." << "." << "";
    QTest::newRow("empty") << "" << "." << "";
    QTest::newRow("empty set") << "a.." << "" << "a..";
    // Trimming stops at the first character from the right that is not in the set: two dots go,
    // while those before "a" and "b" stay.
    QTest::newRow("inner kept") << ".a.b.." << "." << ".a.b";
    // The surrogate pair has to go as a whole; taking one unit of it would leave a lone surrogate
    // after "a".
    QTest::newRow("astral") << QStringLiteral(u"a\U0001D400") << QStringLiteral(u"\U0001D400")
                            << "a";
}

void TestTextUtils::trimRightChars()
{
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(QString, result);

    QCOMPARE(TrimRightChars(text, set), result);
}

void TestTextUtils::trimTrailingBlanks()
{
    QCOMPARE(TrimTrailingBlanks(u"abc   "), QStringLiteral("abc"));
    QCOMPARE(TrimTrailingBlanks(u"   "), QString());
    QCOMPARE(TrimTrailingBlanks(u""), QString());
    // Only ordinary spaces count as blanks here. A no-break space and a tab are kept, even at the
    // end, once the spaces after them are gone.
    const QString keeps = QStringLiteral(u"a\u00A0\t");
    QCOMPARE(TrimTrailingBlanks(keeps + "  "), keeps);
}

void TestTextUtils::replaceText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");

    // The match at 0 uses up two letters and the search goes on behind it, so the last "a" has no
    // partner: "b" + "a".
    QTest::newRow("no overlap") << "aaa" << "aa" << "b" << "ba";
    QTest::newRow("hard spaces shown") << (headerPrefix + "1") << nbsp
                                       << QStringLiteral(u"\u2017")
                                       << QStringLiteral(u"\u00A7\u2017\u2017\u2017" "1");
    // The inserted text is not searched again; otherwise the colons put in would be replaced
    // without end.
    QTest::newRow("replacement not rescanned") << "a:b" << ":" << "::" << "a::b";
    // An empty search string leaves the text alone instead of matching between the characters.
    QTest::newRow("empty search") << "abc" << "" << "x" << "abc";
    QTest::newRow("empty text") << "" << "a" << "b" << "";
    QTest::newRow("to nothing") << "a#3Ab" << "#3A" << "" << "ab";
}

void TestTextUtils::replaceText()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);

    QCOMPARE(ReplaceText(text, search, replacement), result);
}

void TestTextUtils::replaceEachChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");

    // One replacement is put in for each member found, and neighbours are not merged. The bracket,
    // the space and the closing bracket give three no-break spaces here, and the two closing
    // quotes in the next row give two.
    QTest::newRow("tree caption") << "a(b c)" << captionSet << nbsp
                                  << ("a" + nbsp + "b" + nbsp + "c" + nbsp);
    QTest::newRow("quotes") << QStringLiteral(u"\u201Ex\u201C\"") << captionSet << nbsp
                            << (nbsp + "x" + nbsp + nbsp);
    QTest::newRow("empty set") << "a b" << "" << "_" << "a b";
    QTest::newRow("longer replacement") << "a-b" << "-" << "--" << "a--b";
    QTest::newRow("empty") << "" << captionSet << nbsp << "";
}

void TestTextUtils::replaceEachChar()
{
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(QString, replacement);
    QFETCH(QString, result);

    QCOMPARE(ReplaceEachChar(text, set, replacement), result);
}

void TestTextUtils::unitsFoundAcrossBlocks()
{
    // Units sought eight at a time are found wherever they stand: at the edges of a block
    // and in the units after the last whole block, in texts of every length up to a few
    // blocks; units outside the basic Latin range as well.
    for (qsizetype size = 0; size <= 35; ++size) {
        // With the start equal to the size no mark is placed, which covers the case of nothing to
        // find.
        for (qsizetype at = 0; at <= size; ++at) {
            QString text(size, u'a');
            QList<qsizetype> marks;
            // Steps of five drift against blocks of eight, so the marks fall on different places
            // in them. The step is odd, so the two characters also take turns: size 12 from 1
            // gives '#' at 1, U+201E at 6 and '#' at 11.
            for (qsizetype i = at; i < size; i += 5) {
                text[i] = i % 2 ? u'#' : u'\u201E';
                marks.append(i);
            }
            // Names the failing combination, since all of them run within one test function.
            const QString where = QStringLiteral("size %1, first %2").arg(size).arg(at);
            // A search that finds nothing returns the size of the text, not -1.
            QVERIFY2(IndexOfAnyUnit(text, 0, u'#', u'\u201E') == (marks.isEmpty() ? size : at),
                     qPrintable(where));
            // Starting one past the first mark must give the second. The units are passed in the
            // other order, which must not matter. With no marks the start lies beyond the end, and
            // the size is still expected.
            QVERIFY2(IndexOfAnyUnit(text, at + 1, u'\u201E', u'#')
                         == (marks.size() > 1 ? marks[1] : size),
                     qPrintable(where));
            QList<qsizetype> visited;
            ForEachOfUnits(
                text, 0,
                [&](qsizetype place) {
                    visited.append(place);
                    // Returning false ends the walk. The place is stored first, so the third mark
                    // is still recorded and no later one is: size 35 from 0 gives 0, 5 and 10.
                    return visited.size() < 3;
                },
                u'#', u'\u201E');
            QVERIFY2(visited == marks.first(std::min<qsizetype>(marks.size(), 3)),
                     qPrintable(where));
        }
    }
}

QTEST_GUILESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
