/*
 * Checks how a new note gets its identifier, its header line in the notebook and its node text in
 * the tree. The proposal tests feed header lines or anchors and compare the suggested identifier.
 * The normalizing test runs one identifier and title through the whole chain and then parses the
 * node text with LinkCodec, so that header and node are known to agree on the section's address.
 */
#include "editing/newnote.h"
#include "tree/link.h"

#include <QTest>

namespace {

// A section sign and three no-break spaces; a line counts as a section header only if it begins
// with exactly this.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
const QChar nbsp = u'\u00A0';

// The blank before "Title" is an ordinary one, which ends the identifier in a header line.
QStringList sections(const QStringList &identifiers)
{
    QStringList list;
    for (const QString &identifier : identifiers)
        list << prefix + identifier + " Title";
    return list;
}

} // namespace

class TestNewNote : public QObject
{
    Q_OBJECT

private slots:
    void proposeIdentifier_data();
    void proposeIdentifier();
    void proposeSubIdentifier_data();
    void proposeSubIdentifier();
    void normalizeIdTitle_data();
    void normalizeIdTitle();
    void existNoteComparesAddressesExactly();
};

void TestNewNote::proposeIdentifier_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("proposal");

    QTest::newRow("0 to 3 exist") << sections({"0", "1", "2", "3"}) << "4";
    // The lowest free number from 1 up is proposed, not the highest plus one. The number 0 is
    // never proposed, as the row "none" shows.
    QTest::newRow("1 and 3 exist") << sections({"1", "3"}) << "2";
    QTest::newRow("none") << QStringList() << "1";
    QTest::newRow("sub-sections do not count") << sections({"1.1", "2.1"}) << "1";
    QTest::newRow("header without title") << QStringList{prefix + "1"} << "2";
    QTest::newRow("unordered, with a gap") << sections({"3", "1", "2", "5"}) << "4";
    QTest::newRow("duplicates") << sections({"1", "1", "2", "2"}) << "3";
    // An identifier counts only if it is a plain decimal number directly after the full prefix and
    // ended by an ordinary blank or the line's end. A no-break space belongs to the identifier, so
    // "1", no-break space, "Title" is not number 1.
    QTest::newRow("leading zero, sign, letters, blanks do not count")
        << QStringList{prefix + "01", prefix + "+1", prefix + "1a Title", prefix + " 1",
                       prefix + "1" + nbsp + "Title", "x" + prefix + "1", prefix.left(3) + "1"}
        << "1";
    // The answer is at most the list's length plus one, so larger numbers cannot affect it. This
    // one does not fit a signed 32-bit integer either.
    QTest::newRow("numbers past the list's length") << sections({"2", "4000000000"}) << "1";
    QStringList many;
    for (int i = 1; i <= 5000; ++i)
        many << prefix + QString::number(i) + " Title";
    QTest::newRow("5000 in a row") << many << "5001";
}

void TestNewNote::proposeIdentifier()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, proposal);
    QCOMPARE(NewNote::ProposeIdentifier(existing), proposal);
}

void TestNewNote::proposeSubIdentifier_data()
{
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<int>("children");
    QTest::addColumn<QString>("proposal");

    // The new number is the count of children plus one, so three children give ".4".
    QTest::newRow("2.1 with three children") << prefix + "2.1" << 3 << "2.1.4";
    QTest::newRow("no children") << prefix + "7" << 0 << "7.1";
    // An empty proposal means none can be made: here the identifier is not a number, and in the
    // next two rows the prefix or the identifier is lacking.
    QTest::newRow("Version") << prefix + "Version" << 2 << "";
    QTest::newRow("no section address") << "2.1" << 3 << "";
    QTest::newRow("empty identifier") << prefix << 1 << "";
}

void TestNewNote::proposeSubIdentifier()
{
    QFETCH(QString, anchor);
    QFETCH(int, children);
    QFETCH(QString, proposal);
    QCOMPARE(NewNote::ProposeSubIdentifier(anchor, children), proposal);
}

void TestNewNote::normalizeIdTitle_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("given");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("nodeText");

    // Blanks inside the title become no-break spaces, so the one ordinary blank in the header
    // separates identifier and title.
    QTest::newRow("two-word title") << "7" << "Moja vec" << true
                                    << prefix + "7 Moja" + nbsp + "vec"
                                    << "Moja" + QString(nbsp) + "vec:#" + prefix + "7";
    // An empty title takes the identifier's value. The header then leaves it out as a repetition,
    // while the node text shows it as its caption.
    QTest::newRow("empty title") << "7" << "" << true << prefix + "7" << "7:#" + prefix + "7";
    QTest::newRow("leading blanks dropped") << QString(" ") + nbsp + "7" << "  a b" << true
                                            << prefix + "7 a" + nbsp + "b"
                                            << "a" + QString(nbsp) + "b:#" + prefix + "7";
    QTest::newRow("title equal to identifier") << "Web" << "Web" << true << prefix + "Web"
                                               << "Web:#" + prefix + "Web";
    QTest::newRow("spaces in identifier") << "Moje veci" << "" << true
                                          << prefix + "Moje" + nbsp + "veci"
                                          << "Moje" + QString(nbsp) + "veci:#" + prefix
                                                 + "Moje" + nbsp + "veci";
    // The header keeps them; the node text writes them as the codec reads them back.
    QTest::newRow("colon escaped, bar kept") << "8" << "a:b|c" << true << prefix + "8 a:b|c"
                                             << "a#3Ab|c:#" + prefix + "8";
    // Characters with a meaning in node text are written as "#" and their hexadecimal code: a
    // comma is #2C, a semicolon #3B, an equals sign #3D.
    QTest::newRow("comma, semicolon, equals") << "9" << "a,b;c=d" << true
                                              << prefix + "9 a,b;c=d"
                                              << "a#2Cb#3Bc#3Dd:#" + prefix + "9";
    // False reports that nothing was given, yet the header and node text are still well defined.
    QTest::newRow("both empty") << " " << "" << false << prefix << ":#" + prefix;
}

void TestNewNote::normalizeIdTitle()
{
    QFETCH(QString, identifier);
    QFETCH(QString, title);
    QFETCH(bool, given);
    QFETCH(QString, header);
    QFETCH(QString, nodeText);

    // Must come first: it rewrites both strings in place, and the checks below use the rewritten
    // values.
    QCOMPARE(NewNote::NormalizeIdTitle(identifier, title), given);
    // An ordinary blank would cut the address short when the header is read back.
    QVERIFY(!identifier.contains(u' '));
    QCOMPARE(NewNote::HeaderLine(identifier, title), header);
    QCOMPARE(NewNote::NodeText(identifier, title), nodeText);
    // The node leads to the section, under the title as typed up to a "|".
    const TLink link = LinkCodec::ParseLink(nodeText);
    // The parsed caption has its codes turned back: "a#3Ab|c" gives "a:b".
    QCOMPARE(link.Caption, title.section(u'|', 0, 0));
    QCOMPARE(link.Anchor, NewNote::Address(identifier));
    QVERIFY(link.Target.isEmpty());
}

void TestNewNote::existNoteComparesAddressesExactly()
{
    const QStringList list{prefix + "2.1 Kontakty", prefix + "Web", prefix + "F1 Manual"};
    QVERIFY(NewNote::ExistNote(list, prefix + "2.1"));
    QVERIFY(NewNote::ExistNote(list, prefix + "Web"));
    // The start of an address is not a match: "2" must not find "2.1". Letter case counts, and
    // titles are not searched.
    QVERIFY(!NewNote::ExistNote(list, prefix + "2"));
    QVERIFY(!NewNote::ExistNote(list, prefix + "f1"));
    QVERIFY(!NewNote::ExistNote(list, prefix + "Kontakty"));
}

QTEST_GUILESS_MAIN(TestNewNote)
#include "tst_newnote.moc"
