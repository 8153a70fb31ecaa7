/*
 * Checks how a notebook is cut into pieces at its header lines, and which key each piece gets.
 * file() cuts raw bytes and requires pieces that follow one another without a gap and join into
 * the input. textKeysMatchFileKeys() cuts the decoded text of the same rows and requires the same
 * keys.
 */
#include "versions/sectioncut.h"

#include <QTest>

namespace {
// H and T are the same four characters: eight bytes of UTF-8 for the input, four UTF-16 units for
// the keys.
const QByteArray H = QByteArrayLiteral("\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0");
const QString T = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
} // namespace

class TestSectionCut : public QObject
{
    Q_OBJECT

private slots:
    void file_data();
    void file();
    // Sharing the rows means that a case added to file_data() is tested on both cuts.
    void textKeysMatchFileKeys_data() { file_data(); }
    void textKeysMatchFileKeys();
};

void TestSectionCut::file_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<int>>("lengths");

    QTest::newRow("empty") << QByteArray() << QStringList() << QList<int>();
    QTest::newRow("no header") << QByteArray("a\r\nb\r\n") << QStringList{""} << QList<int>{6};
    QTest::newRow("header first")
        << QByteArray(H + "1 A\r\nx\r\n" + H + "2 B\r\n")
        << QStringList{T + "1", T + "2"} << QList<int>{int(H.size()) + 8, int(H.size()) + 5};
    QTest::newRow("prologue, then headers")
        << QByteArray("\r\n" + H + "1\r\n")
        << QStringList{"", T + "1"} << QList<int>{2, int(H.size()) + 3};
    // The first piece keeps the bare key; later ones with the same address get #1, #2 in file
    // order.
    QTest::newRow("repeated address")
        << QByteArray(H + "1 A\r\n" + H + "1 B\r\n" + H + "1\r\n")
        << QStringList{T + "1", T + "1#1", T + "1#2"}
        << QList<int>{int(H.size()) + 5, int(H.size()) + 5, int(H.size()) + 3};
    QTest::newRow("header sign inside a line is no boundary")
        << QByteArray("x " + H + "1\r\n" + H + "2\n")
        << QStringList{"", T + "2"} << QList<int>{int(H.size()) + 5, int(H.size()) + 2};
    QTest::newRow("no line break at the end")
        << QByteArray(H + "1\r\nlast") << QStringList{T + "1"} << QList<int>{int(H.size()) + 7};
    // The literal is split before the 1 because a hex escape would take that digit in. The length
    // is 7 bytes for each of the two lines.
    QTest::newRow("code page bytes are one piece")
        << QByteArray("\xA7\xA0\xA0\xA0" "1\r\nko\xE8ka\r\n") << QStringList{""}
        << QList<int>{14};
}

void TestSectionCut::file()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, keys);
    QFETCH(QList<int>, lengths);
    const QList<SectionCut::Piece> pieces = SectionCut::OfFile(bytes);
    QStringList gotKeys;
    QList<int> gotLengths;
    QByteArray joined;
    qsizetype next = 0;
    for (const SectionCut::Piece &piece : pieces) {
        // A piece must start where the one before it ended, the first at 0.
        QCOMPARE(piece.from, next);
        next = piece.from + piece.length;
        gotKeys << piece.key;
        gotLengths << int(piece.length);
        joined += bytes.mid(piece.from, piece.length);
    }
    QCOMPARE(gotKeys, keys);
    QCOMPARE(gotLengths, lengths);
    // The pieces join into the whole file, byte for byte.
    QCOMPARE(joined, bytes);
}

void TestSectionCut::textKeysMatchFileKeys()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, keys);
    // Going through QByteArray compares the characters, not the pointers. The tag has to match the
    // row's name in file_data().
    if (QTest::currentDataTag() == QByteArray("code page bytes are one piece"))
        return; // not UTF-8: the editor's text of it is another text
    // Only keys are compared here, since lengths differ between the two forms: a header prefix is
    // 8 bytes but 4 characters.
    const QString text = QString::fromUtf8(bytes).replace("\r\n", "\n");
    QStringList gotKeys;
    for (const SectionCut::Piece &piece : SectionCut::OfText(text))
        gotKeys << piece.key;
    QCOMPARE(gotKeys, keys);
}

QTEST_GUILESS_MAIN(TestSectionCut)
#include "tst_sectioncut.moc"
