/*
 * Checks the text that GetLinkForText() builds from a tree item, a style number, two widths and a
 * string of fill characters. Each row of styles_data() pairs one set of arguments with the exact
 * result expected, and styles() runs once per row and compares the two. Styles 0, 1 and 2 give a
 * whole line ending in a line break, style 3 gives a piece ending in a comma and a space, and the
 * numbers 4 and -1 give an empty string.
 */
#include "tree/linkwriter.h"

#include <QTest>

using LinkWriter::GetLinkForText;

namespace {
const QString nb(QChar(0x00A0));
QString nbsp(int n)
{
    return QString(n, QChar(0x00A0));
}
// The section sign before the address shows up in none of the expected results.
const QString kontakty = "Kontakty:#" + QStringLiteral(u"\u00A7") + nbsp(3) + "2.1";
} // namespace

class TestLinkWriter : public QObject
{
    Q_OBJECT

private slots:
    void styles_data();
    void styles();
};

void TestLinkWriter::styles_data()
{
    QTest::addColumn<QString>("nodeText");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("widthA");
    QTest::addColumn<int>("widthB");
    QTest::addColumn<QString>("leaders");
    QTest::addColumn<QString>("expected");

    // The four Ctrl+click variants of the tree, for the item "Kontakty".
    const QString addressLeaders = nbsp(2) + ".";
    // widthA 5 covers the part before the colon: one space and four hard spaces.
    QTest::newRow("Ctrl: address line") << kontakty << 1 << 5 << 10 << addressLeaders
                                        << (" " + nbsp(4) + ":#" + nbsp(4) + "2.1\n");
    // widthB 40 covers indent, caption and dots: 2 + 8 + 30.
    QTest::newRow("Ctrl+Shift: contents line") << kontakty << 2 << 0 << 40 << "..."
                                               << ("  Kontakty" + QString(30, '.') + ":#2.1\n");
    // widthA 10 covers three hard spaces, the three characters of 2.1 and four places of fill; the
    // space before the caption comes on top.
    QTest::newRow("Ctrl+Alt: identifier link") << kontakty << 0 << 10 << 0 << nb
                                               << (nbsp(3) + "2.1" + nbsp(4) + " Kontakty\n");
    QTest::newRow("Ctrl+Shift+Alt: inline item") << kontakty << 3 << 0 << 0 << "..."
                                                  << ":#2.1, ";

    // A caption of 38 code points fills the contents line: no dots at all.
    const QString longCaption(38, 'x');
    QTest::newRow("long caption") << (longCaption + ":#" + QStringLiteral(u"\u00A7") + nbsp(3)
                                      + "9")
                                  << 2 << 0 << 40 << "..." << ("  " + longCaption + ":#9\n");
    // Neither anchor nor target: caption with hard spaces instead of spaces.
    QTest::newRow("no anchor, address line") << "Moje veci" << 1 << 5 << 10 << addressLeaders
                                             << (" " + nbsp(9) + " Moje" + nb + "veci\n");
    QTest::newRow("no anchor, inline item") << "Moje veci" << 3 << 0 << 0 << "..." << ", ";
    // Of the four places of fill, the two next to the address stay hard spaces and only the other
    // two turn into dots.
    QTest::newRow("leader x means dot") << kontakty << 0 << 10 << 0 << "x"
                                        << (nbsp(3) + "2.1" + nbsp(2) + ".. Kontakty\n");
    QTest::newRow("ellipsis leader") << kontakty << 2 << 0 << 14 << QStringLiteral(u"\u2026\u2026")
                                     << ("  Kontakty" + QString(4, QChar(0x2026)) + ":#2.1\n");
    QTest::newRow("target") << "Web:http://a.sk" << 2 << 0 << 8 << "..."
                            << "  Web...:http://a.sk\n";
    QTest::newRow("topic") << "[Poznámky]:" << 3 << 0 << 0 << "" << "[Poznámky], ";
    // Widths and proposals count code points: a character outside the basic plane is one.
    const QString smile = QStringLiteral(u"\U0001F600");
    QTest::newRow("wide character in caption")
        << ("A" + smile + ":#" + QStringLiteral(u"\u00A7") + nbsp(3) + "1") << 2 << 0 << 8
        << "..." << ("  A" + smile + "....:#1\n");
    // widthA 9 is three hard spaces, the x, the smile and four places of fill. Counted in UTF-16
    // units the smile would take two places and the fill would come out one short.
    QTest::newRow("wide character in identifier")
        << (smile + ":#" + QStringLiteral(u"\u00A7") + nbsp(3) + "x" + smile) << 0 << 9 << 0
        << "." << (nbsp(3) + "x" + smile + nbsp(2) + ".. " + smile + "\n");
    // The smile is two UTF-16 units, so the hard space is the second proposal only when code
    // points are counted.
    QTest::newRow("wide character among the proposals") << kontakty << 1 << 5 << 10
                                                        << (smile + nb)
                                                        << (" ....:#" + nbsp(4) + "2.1\n");
    QTest::newRow("unknown style") << kontakty << 4 << 5 << 10 << "..." << "";
    QTest::newRow("negative style") << kontakty << -1 << 5 << 10 << "..." << "";
}

void TestLinkWriter::styles()
{
    QFETCH(QString, nodeText);
    QFETCH(int, style);
    QFETCH(int, widthA);
    QFETCH(int, widthB);
    QFETCH(QString, leaders);
    QFETCH(QString, expected);

    QCOMPARE(GetLinkForText(nodeText, style, widthA, widthB, leaders), expected);
}

QTEST_GUILESS_MAIN(TestLinkWriter)
#include "tst_linkwriter.moc"
