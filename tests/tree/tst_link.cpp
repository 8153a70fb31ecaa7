/*
 * Fixes how a link is read from text and written back. ParseLink turns a node text into a TLink,
 * BuildNodeText writes the long form, and EscapeCaption and UnescapeCaption keep a caption from
 * being taken for syntax. The tables check each direction by itself, and the round trips check
 * that the two fit together. Further tests hold ParseAddressLink to the same results as ParseLink
 * and make sure that captions written without escapes still read the same.
 */
#include "tree/link.h"

#include <QTest>

using namespace LinkCodec;

namespace {
const QString nb(QChar(0x00A0));
// The hard spaces matter to the decoder, which cuts an anchor at a plain space but not at a hard
// one.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// Builds an expected record. The default image and type are those that decoding fills in when a
// text names none. The type number is derived from the name, so "tFile" also sets NodeType to 9;
// topic, position and mode keep the values of a new TLink.
TLink record(const QString &caption, const QString &anchor, const QString &target = {},
             const QString &image = "iEmpty", const QString &type = "tDefault")
{
    TLink link;
    link.Caption = caption;
    link.Anchor = anchor;
    link.Target = target;
    link.ImageName = image;
    link.TypeName = type;
    link.NodeType = TypeNumber(type);
    return link;
}
} // namespace

class TestLink : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void positionAndMode_data();
    void positionAndMode();
    void typeNumber_data();
    void typeNumber();
    void followed_data();
    void followed();
    void build_data();
    void build();
    void roundTrip_data();
    void roundTrip();
    void anyTextGivesRecord();
    void addressLinkReadsAsJoined();
    void captionEscapes_data();
    void captionEscapes();
    void earlierCaptionsReadAsWritten_data();
    void earlierCaptionsReadAsWritten();
};

void TestLink::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<TLink>("expected");

    QTest::newRow("short form") << ("Manuál:#" + prefix + "F1") << record("Manuál", prefix + "F1");
    QTest::newRow("long form") << ("O" + nb + "programe|iEmpty|tDefault:#" + prefix + "0:>")
                               << record("O" + nb + "programe", prefix + "0");
    QTest::newRow("bare prefix anchor") << ("F:#" + prefix) << record("F", prefix);
    // The caption keeps its "(#)", but the anchor ends before the parenthesis, so the two differ
    // although the text repeats the same words.
    QTest::newRow("anchor cut before paren")
        << ("Mriežka" + nb + "(#):#" + prefix + "Mriežka" + nb + "(#)")
        << record("Mriežka" + nb + "(#)", prefix + "Mriežka" + nb);
    QTest::newRow("new node") << "New|iDefault|tDefault:" << record("New", {}, {}, "iDefault");
    QTest::newRow("empty") << "" << record({}, {});
    QTest::newRow("caption only") << "Obsah" << record("Obsah", {});
    // A comma in the caption costs the address too: everything from the comma on is dropped,
    // leaving "Návrh" with no anchor. This is why EscapeCaption writes a comma as "#2C".
    QTest::newRow("tail cut at last comma")
        << ("Návrh, verzia 2:#" + prefix + "5") << record("Návrh", {});
    // The cut is made at "=", the last of the three separators, so the earlier comma and semicolon
    // stay in the caption and the target "x" is lost.
    QTest::newRow("only the last separator counts") << "a,b;c=d:x" << record("a,b;c", {});
    QTest::newRow("escaped colon") << "Čas#3A 10|iEmpty|tDefault:#x:>" << record("Čas: 10", "x");
    // A lone field is taken as the type, so the image keeps its default. In the next row the empty
    // field between the bars counts as an image name, and the image is empty instead of "iEmpty".
    QTest::newRow("single keyword is the type")
        << "Cap|tTopic:" << record("Cap", {}, {}, "iEmpty", "tTopic");
    QTest::newRow("empty image kept") << "Cap||tTopic:" << record("Cap", {}, {}, "", "tTopic");
    QTest::newRow("fourth field dropped")
        << "Cap|iX|tFile|junk:a.txt" << record("Cap", {}, "a.txt", "iX", "tFile");
    // Without a closing bracket there is no topic, and the bracket remains part of the caption.
    QTest::newRow("bracket without close") << "[Cap:x" << record("[Cap", {}, "x");
    QTest::newRow("anchor cut at space, not at hard space")
        << ("a:#" + prefix + "2" + nb + "b c") << record("a", prefix + "2" + nb + "b");
    // Dots at the end of a caption stay, while the spaces before it go. Leaders in front of a
    // target are removed, as the next row shows.
    QTest::newRow("leaders before anchor") << "  Obsah.....:#1" << record("Obsah.....", "1");
    QTest::newRow("leaders before target")
        << ("x:" + nb + "…ReadMe.txt") << record("x", {}, "ReadMe.txt");
    QTest::newRow("target keeps leading tab") << "x:\tfile" << record("x", {}, "\tfile");
    QTest::newRow("descriptor trimmed left") << "( … Caption:#a" << record("Caption", "a");
    // The two dots stand directly before a name, so they count as leaders and go, as do the spaces
    // before "#". Dots followed by a slash or backslash are kept.
    QTest::newRow("target before anchor")
        << "Doc:..dir/a.txt  #sec" << record("Doc", "sec", "dir/a.txt");
    // Dots that begin a relative name stay: without them it would name the root.
    QTest::newRow("./ before anchor") << u"Program:./nástroj.sh#"_qs
                                      << record("Program", {}, u"./nástroj.sh"_qs);
    QTest::newRow("../ in the long form") << u"Hore|iEmpty|tDefault:../iný.txt#:>"_qs
                                          << record("Hore", {}, u"../iný.txt"_qs);
    QTest::newRow("Windows ..\\ after leaders")
        << ("x:" + nb + "..\\nastroje\\a.exe#") << record("x", {}, "..\\nastroje\\a.exe");
    // The "(" is dropped as a leader and " >" ends the target. The record is built in a lambda
    // called on the spot, because record() takes no mode.
    QTest::newRow("./ before a mode") << "x:(./a.sh >PopUp" << [] {
        TLink link = record("x", {}, "./a.sh");
        link.ModeText = "PopUp";
        link.Mode = 3;
        return link;
    }();
    // The scheme before the colon is read as the caption, so the address has to be put together
    // again. The target gets back its scheme and its fragment, and the fragment is also the
    // anchor.
    QTest::newRow("web address repaired")
        << "http://example.sk/a/b#frag"
        << record("http", "frag", "http://example.sk/a/b#frag");
    // With "https" nothing is put back: the target begins with "//" and the fragment is found only
    // in the anchor.
    QTest::newRow("secure web not repaired")
        << "https://example.sk/a#frag" << record("https", "frag", "//example.sk/a");
    QTest::newRow("www repaired") << "www:www.example.sk"
                                  << record("www", {}, "HTTP://www.example.sk");
    QTest::newRow("WWW with scheme kept") << "WWW:http://a.sk" << record("WWW", {}, "http://a.sk");
    // The caption decides here: "Mail" or "E-mail" before the colon puts "mailto:" in front of the
    // target.
    QTest::newRow("mail") << "Mail:jan@example.sk" << record("Mail", {}, "mailto:jan@example.sk");
    QTest::newRow("e-mail") << "E-mail:jan@example.sk"
                            << record("E-mail", {}, "mailto:jan@example.sk");
    QTest::newRow("ftp untouched") << "ftp://host/x" << record("ftp", {}, "//host/x");
    QTest::newRow("mode without anchor")
        << "x:(…prog.exe >PopUp" << [] {
               TLink link = record("x", {}, "prog.exe");
               link.ModeText = "PopUp";
               link.Mode = 3;
               return link;
           }();

    // A bracketed beginning becomes the topic with its brackets, and the spaces after it are
    // dropped. Behind "#" the same form is an anchor and leaves the topic empty, as in the last
    // row.
    TLink topic = record("Poznámky", {});
    topic.Topic = "[Poznámky]";
    QTest::newRow("topic") << "[Poznámky]   Poznámky" << topic;
    TLink anchorTopic = record("x", "[Tema]");
    QTest::newRow("anchor topic") << "x:#[Tema]" << anchorTopic;
}

void TestLink::parse()
{
    QFETCH(QString, text);
    QFETCH(TLink, expected);

    const TLink link = ParseLink(text);
    // Fields are compared one by one so that a failure names the field. Position is left to
    // positionAndMode.
    QCOMPARE(link.Topic, expected.Topic);
    QCOMPARE(link.Caption, expected.Caption);
    QCOMPARE(link.ImageName, expected.ImageName);
    QCOMPARE(link.TypeName, expected.TypeName);
    QCOMPARE(link.Target, expected.Target);
    QCOMPARE(link.Anchor, expected.Anchor);
    QCOMPARE(link.PosText, expected.PosText);
    QCOMPARE(link.ModeText, expected.ModeText);
    QCOMPARE(link.NodeType, expected.NodeType);
    QCOMPARE(link.Mode, expected.Mode);
    QCOMPARE(link.ImageIndex, 0);
}

void TestLink::positionAndMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("mode");

    QTest::newRow("popup") << "x:#a:>PopUp" << "a" << 0 << 3;
    // Without the second colon there is no position or mode part, so ">PopUp" stays in the anchor.
    QTest::newRow("popup without colon") << "x:#a>PopUp" << "a>PopUp" << 0 << 0;
    QTest::newRow("popup other case") << "x:#a:>popup" << "a" << 0 << 0;
    QTest::newRow("default") << "x:#a:>Default" << "a" << 0 << 0;
    QTest::newRow("numbers") << "x:#a:12>7" << "a" << 12 << 7;
    QTest::newRow("negative") << "x:#a:-4>-2" << "a" << -4 << -2;
    // A number with a letter after it is not read in part: "12a" and "7b" both give 0.
    QTest::newRow("digits then letter") << "x:#a:12a>7b" << "a" << 0 << 0;
    // The position does not fit into an int and becomes 0, while the mode behind it is still read
    // as 1.
    QTest::newRow("too large") << "x:#a:99999999999>1" << "a" << 0 << 1;
    // A space before the position makes it 0, but the space after the mode does no harm and 6 is
    // read.
    QTest::newRow("spaces around") << "x:#a: 5>6 " << "a" << 0 << 6;
}

void TestLink::positionAndMode()
{
    QFETCH(QString, text);
    QFETCH(QString, anchor);
    QFETCH(int, position);
    QFETCH(int, mode);

    const TLink link = ParseLink(text);
    QCOMPARE(link.Anchor, anchor);
    QCOMPARE(link.Position, position);
    QCOMPARE(link.Mode, mode);
}

void TestLink::typeNumber_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");

    const char *names[] = {"tHome", "tNode", "tLeafNode", "tEmpty", "tThisComp",
                           "tDisk", "tDir",  "tDirUp",    "tFile",  "tTopic"};
    // The expected number is the place in the array plus one, from 1 for tHome to 10 for tTopic,
    // so the order of the names above is part of the test.
    for (int i = 0; i < 10; ++i)
        QTest::newRow(names[i]) << QString::fromLatin1(names[i]) << i + 1;
    // Names outside the list give 0, and so does a listed name in another case.
    QTest::newRow("tDefault") << "tDefault" << 0;
    QTest::newRow("case counts") << "tfile" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestLink::typeNumber()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QCOMPARE(TypeNumber(name), number);
}

void TestLink::followed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("followed");

    QTest::newRow("no type") << "Manuál:#" + prefix + "F1" << true;
    // The type decides, not the address: this link has neither target nor anchor and still counts
    // as followed.
    QTest::newRow("tDefault") << "New|iDefault|tDefault:" << true;
    QTest::newRow("tFile") << "Navod|iFile|tFile:ReadMe.txt" << true;
    QTest::newRow("tTopic") << "Téma|iTopic|tTopic:#[Téma]" << true;
    QTest::newRow("tHome") << "Domov|iHome|tHome:" << false;
    QTest::newRow("tDirUp") << "Hore|iDirUp|tDirUp:" << false;
}

void TestLink::followed()
{
    QFETCH(QString, text);
    QFETCH(bool, followed);
    QCOMPARE(IsFollowed(ParseLink(text)), followed);
}

void TestLink::build_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("built");

    QTest::newRow("short becomes long") << ("Manuál:#" + prefix + "F1")
                                        << ("Manuál|iEmpty|tDefault:#" + prefix + "F1:>");
    QTest::newRow("long unchanged") << ("O" + nb + "programe|iEmpty|tDefault:#" + prefix + "0:>")
                                    << ("O" + nb + "programe|iEmpty|tDefault:#" + prefix + "0:>");
    // The long form writes its marks even when there is nothing between them, so an empty text
    // gives a full skeleton of image, type, "#", ":" and ">".
    QTest::newRow("empty") << "" << "|iEmpty|tDefault:#:>";
    // The topic is written back as it was read, with its "#3A" and the three spaces. The caption
    // is decoded to "x:y" and escaped again.
    QTest::newRow("topic with spaces and colon")
        << "[a#3Ab]   x#3Ay:#q:1>2" << "[a#3Ab]   x#3Ay|iEmpty|tDefault:#q:1>2";
}

void TestLink::build()
{
    QFETCH(QString, text);
    QFETCH(QString, built);
    QCOMPARE(BuildNodeText(ParseLink(text)), built);
}

void TestLink::roundTrip_data()
{
    QTest::addColumn<TLink>("link");

    TLink colon = record("Čas: 10:00", prefix + "2");
    QTest::newRow("caption with colons") << colon;
    QTest::newRow("file") << record("Dok", {}, "c:/a b/x.txt", "iEmpty", "tFile");
    TLink full = record("Všetko", "[T]", {}, "iDefault", "tTopic");
    // The text holds one position and one mode, and decoding fills a text and a number from each,
    // so all four fields are set to match.
    full.PosText = "5";
    full.Position = 5;
    full.ModeText = "PopUp";
    full.Mode = 3;
    QTest::newRow("position and mode") << full;
    QTest::newRow("caption with units that cut or split")
        << record("a, b; c = d", prefix + "2");
    // The caption really contains "#3A". Its "#" must be escaped as well, or reading back would
    // turn those three characters into a colon.
    QTest::newRow("caption with escapes written out") << record("x#3Ay #2C #", prefix + "2");
    QTest::newRow("caption opening with a bracket") << record("(návrh) [x]", prefix + "2");
}

void TestLink::roundTrip()
{
    QFETCH(TLink, link);
    QCOMPARE(ParseLink(BuildNodeText(link)), link);
}

void TestLink::anyTextGivesRecord()
{
    // Awkward texts decode without failing, and a record whose caption is a web
    // scheme does not survive a round trip unchanged (the scheme is added again).
    const QStringList texts = {":", "#", "|", "||||", ":#:>", "[", "]", "[]", "::::", ">",
                               QString(1, QChar(0)), QString(5000, '('), "http:"};
    // Only the node type is compared, since some of these records change on the way. The point is
    // that decoding gets through every text, even 5000 opening parentheses.
    for (const QString &text : texts)
        QCOMPARE(ParseLink(BuildNodeText(ParseLink(text))).NodeType, ParseLink(text).NodeType);

    const TLink web = ParseLink(u"http://a.sk/x");
    // The caption is "http" and the target already complete, so the second decoding puts "http:"
    // in front once more.
    QCOMPARE(ParseLink(BuildNodeText(web)).Target, QStringLiteral("http:http://a.sk/x"));
}

void TestLink::addressLinkReadsAsJoined()
{
    // Taken in parts or read whole, a caption + ":#" + an address decodes alike: captions
    // and addresses that read back as written, and ones holding a unit that cuts the text,
    // splits, escapes or trims a field, begins a topic or names a scheme.
    const QStringList captions = {"", "Kontakty", "Obsah ", "a,b", "a;b", "a=b", "x:y", "a|b",
                                  "a#3Ab", "#", "(x", " x", QStringLiteral(u"\u2026x"), "\tx",
                                  "[t]x", "[x", "http", "WWW", "mail", "E-mail", "x.", "a b",
                                  QStringLiteral(u"\u201Ex\u201C"), nb + "x", "x>y"};
    const QStringList addresses = {prefix + "2.1", "2.1", prefix, QStringLiteral(u"x\u2026"),
                                   "x\t", "x" + nb, "a b", "a,b", "a;b", "a=b", "a(b", "a)b",
                                   "a:5>2", "a#b", "a>b", "", "[t]", "x.", "#3A"};
    for (const QString &caption : captions) {
        for (const QString &address : addresses) {
            const QString text = caption + ":#" + address;
            // Every caption is tried with every address, because a unit in one part can change how
            // the other is read. On failure the joined text is printed, which identifies the pair.
            QVERIFY2(ParseAddressLink(caption, address) == ParseLink(text), qPrintable(text));
        }
    }
}

void TestLink::captionEscapes_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("written");

    QTest::newRow("plain") << u"Plán leta"_qs << u"Plán leta"_qs;
    QTest::newRow("colon") << u"Plán: leto"_qs << u"Plán#3A leto"_qs;
    QTest::newRow("comma, semicolon, equals") << "a,b;c=d" << "a#2Cb#3Bc#3Dd";
    QTest::newRow("hash alone stays") << "C# (#)" << "C# (#)";
    // A "#" before a code is itself written as "#23", so "#3A" becomes "#233A". The lower-case
    // "#2c" is not a code and stays as it is.
    QTest::newRow("hash before a code") << "#3A #23 #2c" << "#233A #2323 #2c";
    // Only the first character needs this escape: a later "(" or "[" can neither be taken for a
    // leader nor open a topic.
    QTest::newRow("bracket and paren first") << "(x) [y]" << "#28x) [y]";
    QTest::newRow("square bracket first") << "[x] y" << "#5Bx] y";
}

void TestLink::captionEscapes()
{
    QFETCH(QString, caption);
    QFETCH(QString, written);
    QCOMPARE(EscapeCaption(caption), written);
    QCOMPARE(UnescapeCaption(written), caption);
    // Written as a new note's node text, it reads back whole and leads to its section.
    const TLink link = ParseLink(written + ":#" + prefix + "7");
    QCOMPARE(link.Caption, caption);
    QCOMPARE(link.Anchor, prefix + "7");
    QVERIFY(link.Target.isEmpty());
    QVERIFY(link.Topic.isEmpty());
}

void TestLink::earlierCaptionsReadAsWritten_data()
{
    QTest::addColumn<QString>("caption");

    QTest::newRow("hash and a number") << u"Úloha #23"_qs;
    // "#28" and "#5B" stand for brackets only at the start of a caption, so here they stay as
    // typed. In the other rows "#23" is not followed by the rest of a code and stays too.
    QTest::newRow("hash and a number, more after") << u"Kapitola #28 a #5B hore"_qs;
    QTest::newRow("hash first") << u"#23 otvorené"_qs;
}

// Node texts that a tree written before the caption escapes holds read as they always
// did, and a rename that changes nothing writes them back unchanged.
void TestLink::earlierCaptionsReadAsWritten()
{
    QFETCH(QString, caption);
    const QString nodeText = caption + ":#" + prefix + "7";
    const TLink link = ParseLink(nodeText);
    QCOMPARE(link.Caption, caption);
    QCOMPARE(UnescapeCaption(caption), caption);
    // Writing the caption may add escapes, so what is compared is the caption read back and not
    // the node text.
    QCOMPARE(ParseLink(BuildNodeText(link)).Caption, caption);
}

// Links are plain string work, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestLink)
#include "tst_link.moc"
