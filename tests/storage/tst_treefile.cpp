/*
 * Checks how text bytes become a list of nodes with levels, and how such a list becomes bytes
 * again. The data tables write each node as "level|text"; nodesOf turns such rows into nodes for
 * the writer, and describe turns parsed nodes back into rows for comparison. Most tests stay in
 * memory with ParseTree and SerializeTree, while the last three go through ReadTreeFile and
 * WriteTreeFile in temporary directories. The system code page is state shared by the tests, so
 * init fixes it before a test runs and cleanup resets it afterwards.
 */
#include "storage/textfile.h"
#include "storage/treefile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace TreeFile;

namespace {

// Taking the array by reference keeps its length, so NUL bytes inside a literal survive; N - 1
// drops only the closing NUL.
template<qsizetype N>
QByteArray bytes(const char (&s)[N])
{
    return QByteArray(s, N - 1);
}

// "level|text" per node, easy to compare and to read in a failure.
QStringList describe(const QList<Node> &nodes)
{
    QStringList lines;
    for (const Node &node : nodes)
        lines.append(QString::number(node.level) + '|' + node.text);
    return lines;
}

QList<Node> nodesOf(const QStringList &described)
{
    QList<Node> nodes;
    for (const QString &line : described) {
        // Splits at the first bar only, so a text may hold further bars. "-1|b" gives level -1 and
        // "1|" gives an empty text.
        const qsizetype bar = line.indexOf('|');
        nodes.append(Node{line.left(bar).toInt(), line.mid(bar + 1)});
    }
    return nodes;
}

} // namespace

class TestTreeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void parseTree_data();
    void parseTree();
    void readCleanly_data();
    void readCleanly();
    void serializeTree_data();
    void serializeTree();
    void anyBytesGiveATree();
    void fileRoundTrip();
    void missingFile();
    void writeIntoMissingDirectory();
};

void TestTreeFile::init()
{
    // Rows with the byte E8 expect it to read as "č", which holds in windows-1250 but not in every
    // code page, so the result must not depend on the machine.
    TextFile::SetSystemCodePageForTesting("windows-1250");
}

void TestTreeFile::cleanup()
{
    TextFile::SetSystemCodePageForTesting(QString());
}

void TestTreeFile::parseTree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("nodes");
    // 0 means that the whole input was read; otherwise it is the line, counted from 1, where
    // parsing stopped.
    QTest::addColumn<int>("errorLine");

    QTest::newRow("empty file") << QByteArray() << QStringList() << 0;
    QTest::newRow("one root") << bytes("Obsah\r\n") << QStringList{"0|Obsah"} << 0;
    QTest::newRow("no final break") << bytes("a\r\n\tb") << QStringList{"0|a", "1|b"} << 0;
    QTest::newRow("LF and lone CR") << bytes("a\n\tb\rc\r")
                                    << QStringList{"0|a", "1|b", "0|c"} << 0;
    // The depth of the first line is ignored: two TABs still give level 0. B without indentation
    // is then a second root.
    QTest::newRow("first line indented is a root")
        << bytes("\t\tA\r\nB\r\n\tC\r\n") << QStringList{"0|A", "0|B", "1|C"} << 0;
    // The first line's depth is not subtracted from later lines: B has one TAB as A does, yet
    // lands at level 1, because one TAB is one level below A's level 0.
    QTest::newRow("indented first line, child one deeper")
        << bytes("\tA\r\n\tB\r\n") << QStringList{"0|A", "1|B"} << 0;
    QTest::newRow("space and TAB count one each")
        << bytes("a\r\n b\r\n \tc\r\n\t d") << QStringList{"0|a", "1|b", "2|c", "2|d"} << 0;
    // A line of nothing but two TABs is a node at level 2 with an empty text, not a line to skip.
    QTest::newRow("walking up several levels")
        << bytes("a\r\n\tb\r\n\t\tc\r\n\t\t\td\r\n\te\r\n\t\t\r\nf\r\n")
        << QStringList{"0|a", "1|b", "2|c", "3|d", "1|e", "2|", "0|f"} << 0;
    QTest::newRow("empty line is a node") << bytes("a\r\n\r\n\tb\r\n")
                                          << QStringList{"0|a", "0|", "1|b"} << 0;
    QTest::newRow("text keeps inner TAB and trailing blanks")
        << bytes("a\tb  \r\n") << QStringList{"0|a\tb  "} << 0;
    // The literal is split before "2.1" because a hex escape takes every hex digit that follows
    // it; "\xA02" would be one escape. The same holds for "\xBF" before "a" below.
    QTest::newRow("node text with hard spaces")
        << bytes("Kontakty:#\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0" "2.1\r\n")
        << QStringList{QString::fromUtf8("0|Kontakty:#§\u00A0\u00A0\u00A02.1")} << 0;
    QTest::newRow("byte-order mark") << bytes("\xEF\xBB\xBF" "a\r\n") << QStringList{"0|a"}
                                     << 0;
    // Only one mark is taken off; the second stays as U+FEFF at the start of the text.
    QTest::newRow("two byte-order marks") << bytes("\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n")
                                          << QStringList{QString::fromUtf8("0|\uFEFFa")} << 0;
    // E8 followed by "k" is not valid UTF-8, so the bytes are read in the code page set by init.
    QTest::newRow("code page bytes") << bytes("ko\xE8ka\r\n")
                                     << QStringList{QString::fromUtf8("0|kočka")} << 0;

    QTest::newRow("too deep keeps the nodes before it")
        << bytes("a\r\n\tb\r\n\t\t\tc\r\nd\r\n") << QStringList{"0|a", "1|b"} << 3;
    QTest::newRow("too deep on line 2") << bytes("a\r\n\t\tb") << QStringList{"0|a"} << 2;
    // A counts as level 0 despite its two TABs, so the limit for B is 1 and its three TABs are too
    // many.
    QTest::newRow("too deep after an indented first line")
        << bytes("\t\tA\r\n\t\t\tB\r\n") << QStringList{"0|A"} << 2;
    QTest::newRow("line numbers count every kind of break")
        << bytes("a\r\rb\n\r\n\t\t\tc") << QStringList{"0|a", "0|", "0|b", "0|"} << 5;
}

void TestTreeFile::parseTree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, nodes);
    QFETCH(int, errorLine);

    const ReadResult result = ParseTree(bytes);
    QVERIFY(result.exists);
    QCOMPARE(describe(result.nodes), nodes);
    QCOMPARE(result.errorLine, errorLine);
    if (errorLine == 0)
        QCOMPARE(result.error, QString());
    else
        QVERIFY2(result.error.contains(QString::number(errorLine)), qPrintable(result.error));
}

// Clean: a save writes the file back as it is, apart from its line breaks and mark.
void TestTreeFile::readCleanly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("clean");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("as written") << bytes("a\r\n\tb\r\n\t\tc\r\nd\r\n") << true;
    QTest::newRow("LF and no final break") << bytes("a\n\tb\nc") << true;
    QTest::newRow("byte-order mark") << bytes("\xEF\xBB\xBF" "a\r\n") << true;
    // The second mark is part of the first text and is written back with it, so nothing is lost.
    QTest::newRow("two byte-order marks") << bytes("\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n") << true;
    QTest::newRow("UTF-8 letters") << bytes("ko\xC4\x8Dka\r\n") << true;
    QTest::newRow("code page bytes") << bytes("ko\xE8ka\r\n") << false;
    // One byte that breaks UTF-8 is enough, even after valid letters.
    QTest::newRow("stray byte in UTF-8") << bytes("\xC4\x8D\xC4\x8D\xE8\r\n") << false;
    // Both lines have one TAB, but A is read as a root and would be saved without it.
    QTest::newRow("first line indented") << bytes("\tA\r\n\tB\r\n") << false;
    // The space counts as one level, and a save would put a TAB in its place.
    QTest::newRow("spaces for TABs") << bytes("a\r\n b\r\n") << false;
    QTest::newRow("too deep") << bytes("a\r\n\t\tb\r\n") << false;
    QTest::newRow("binary garbage, no indentation")
        << bytes("\x7F" "ELF\x02\x01\x01\0\0\0\xE8\xFF\n\x90\x90") << false;
}

void TestTreeFile::readCleanly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, clean);
    QCOMPARE(ParseTree(bytes).clean, clean);
}

void TestTreeFile::serializeTree_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty tree") << QStringList() << QByteArray();
    QTest::newRow("nesting") << QStringList{"0|a", "1|b", "2|c", "0|d", "1|"}
                             << bytes("a\r\n\tb\r\n\t\tc\r\nd\r\n\t\r\n");
    QTest::newRow("UTF-8 without mark")
        << QStringList{QString::fromUtf8("0|Kontakty:#§\u00A0\u00A0\u00A02.1")}
        << bytes("Kontakty:#\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0" "2.1\r\n");
    // Trees no reader could produce are written so that they read back.
    QTest::newRow("level jump") << QStringList{"0|a", "3|b", "4|c"}
                                << bytes("a\r\n\tb\r\n\t\tc\r\n");
    // A level is cut to at most one more than that of the node written before it, and to 0 for the
    // first node: 2 becomes 0, then 3 becomes 1.
    QTest::newRow("first node below root") << QStringList{"2|a", "3|b"}
                                           << bytes("a\r\n\tb\r\n");
    QTest::newRow("negative level") << QStringList{"0|a", "-1|b"} << bytes("a\r\nb\r\n");
    // Each CR and each LF becomes a space of its own, so the CR LF pair leaves two.
    QTest::newRow("line breaks in a text") << QStringList{"0|a\r\nb\rc\nd"}
                                           << bytes("a  b c d\r\n");
    // Leading blanks would be read back as indentation, so they are dropped, along with the line
    // break among them. The space inside "b c" stays.
    QTest::newRow("leading blanks in a text") << QStringList{"0|a", "0| \t\nb c"}
                                              << bytes("a\r\nb c\r\n");
    QTest::newRow("outside the basic plane") << QStringList{"0|" + QString::fromUcs4(U"\U0001D400")}
                                             << bytes("\xF0\x9D\x90\x80\r\n");
    // The reader takes one mark off the start of the file, so a first text that begins with U+FEFF
    // gets an extra one in front. The second node needs none.
    QTest::newRow("first text starts with U+FEFF")
        << QStringList{QString::fromUtf8("0|\uFEFFa"), QString::fromUtf8("0|\uFEFFb")}
        << bytes("\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n\xEF\xBB\xBF" "b\r\n");
    // Half of a surrogate pair has no UTF-8 form and is written as U+FFFD, the bytes EF BF BD.
    QTest::newRow("lone surrogate") << QStringList{"0|" + QString(QChar(0xD800)) + "x"}
                                    << bytes("\xEF\xBF\xBDx\r\n");
}

void TestTreeFile::serializeTree()
{
    QFETCH(QStringList, nodes);
    QFETCH(QByteArray, bytes);

    const QByteArray written = SerializeTree(nodesOf(nodes));
    QCOMPARE(written, bytes);
    const ReadResult back = ParseTree(written);
    QCOMPARE(back.errorLine, 0);
    // Compares bytes rather than nodes, since the nodes given may have levels or texts that the
    // writer had to change.
    QCOMPARE(SerializeTree(back.nodes), written);
}

// Random bytes built from indentation and line breaks read into a valid tree, and
// that tree survives writing and reading.
void TestTreeFile::anyBytesGiveATree()
{
    // The explicit length keeps the NUL in the middle, and its 15th byte is the literal's closing
    // NUL. TABs and line breaks are repeated to make them more frequent.
    const QByteArray alphabet("\t\t\t  \r\n\n\0ab\xE8\xC4\x8D", 15);
    // A fixed seed repeats the same inputs in every run, so a failing round can be reproduced.
    QRandomGenerator random(1215);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i)
            bytes.append(alphabet[random.bounded(alphabet.size())]);

        const ReadResult result = ParseTree(bytes);
        // Percent encoding makes control bytes and invalid UTF-8 readable in a failure message.
        const QByteArray shown = bytes.toPercentEncoding();
        QVERIFY2((result.errorLine > 0) == !result.error.isEmpty(), shown.constData());
        // Starting at -1 makes the check below accept only level 0 for the first node.
        int previous = -1;
        for (const Node &node : result.nodes) {
            QVERIFY2(node.level >= 0 && node.level <= previous + 1, shown.constData());
            QVERIFY2(!node.text.contains('\r') && !node.text.contains('\n'),
                     shown.constData());
            QVERIFY2(!node.text.startsWith('\t') && !node.text.startsWith(' '),
                     shown.constData());
            previous = node.level;
        }
        const ReadResult back = ParseTree(SerializeTree(result.nodes));
        QVERIFY2(describe(back.nodes) == describe(result.nodes), shown.constData());
        QCOMPARE(back.errorLine, 0);
    }
}

void TestTreeFile::fileRoundTrip()
{
    // Down one level, along, or up several, in a fixed pattern.
    QList<Node> nodes;
    int level = 0;
    for (int i = 0; i < 200; ++i) {
        nodes.append(Node{level, QString::fromUtf8("Uzol č. %1:#§   %1").arg(i)});
        // The levels begin 0, 1, 1, 1, 2, 0: after i = 4, 2 / 3 gives 0. A step down is never more
        // than one level, so the writer has no level to cut.
        level = i % 5 == 4 ? level / 3 : (i % 3 == 0 ? level + 1 : level);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("Notepad.tree");
    QCOMPARE(WriteTreeFile(path, nodes), QString());
    const ReadResult result = ReadTreeFile(path);
    QVERIFY(result.exists);
    QCOMPARE(result.error, QString());
    QCOMPARE(describe(result.nodes), describe(nodes));
}

void TestTreeFile::missingFile()
{
    QTemporaryDir dir;
    // The second path is the directory itself, which must count as no file, just like a name that
    // is not there. Neither case is an error.
    for (const QString &path : {dir.filePath("Notepad.tree"), dir.path()}) {
        const ReadResult result = ReadTreeFile(path);
        QVERIFY(!result.exists);
        QVERIFY(result.nodes.isEmpty());
        QCOMPARE(result.error, QString());
    }
}

void TestTreeFile::writeIntoMissingDirectory()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/Notepad.tree");
    const QString error = WriteTreeFile(path, {Node{0, "a"}});
    QVERIFY(error.contains(QDir::toNativeSeparators(path)));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestTreeFile)
#include "tst_treefile.moc"
