/*
 * Checks the steps that turn a place in a line of text into an action. WordAt() finds the stretch
 * around a column, TextAtCaret() makes a link candidate from a selection and its line, and
 * IsFootNote() turns a trailing mark into the start of a footnote line. PlanAtCaret() decides from
 * the line, the selection and a name lookup whether to follow a link, go to a footnote or do
 * nothing. Its rows with a column take their selection from WordAt(), so a change there also shows
 * in the plans.
 */
#include "navigation/linkatcaret.h"

#include <QTest>

using namespace LinkAtCaret;

namespace {
const QString nbsp = QStringLiteral(u"\u00A0");
const QString address = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
const QString dots35 = QString(35, u'.');

// The tree of the tests: two captions and their node texts.
QString findName(const QString &name)
{
    // Ignores case and hands an unknown name back unchanged, so a miss shows as the same text:
    // "slovo" gives "slovo".
    if (name.toLower() == u"obsah")
        return QStringLiteral(u"Obsah|iEmpty|tDefault:#\u00A7\u00A0\u00A0\u00A01:>");
    if (name.toLower() == u"manuál")
        return QStringLiteral(u"Manuál:#\u00A7\u00A0\u00A0\u00A0F1");
    return name;
}
} // namespace

class TestLinkAtCaret : public QObject
{
    Q_OBJECT

private slots:
    void wordAt_data();
    void wordAt();
    void textAtCaret_data();
    void textAtCaret();
    void isFootNote_data();
    void isFootNote();
    void plan_data();
    void plan();
};

void TestLinkAtCaret::wordAt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word");

    // Column 6 is the s of Obsah; the comma and both spaces after it belong to the stretch, which
    // starts at 4 and is 8 long.
    QTest::newRow("middle of a word, trailing spaces") << "see Obsah,  now" << 6
                                                       << "Obsah,  ";
    QTest::newRow("hard spaces join") << (" " + nbsp + "F1" + nbsp + "x y") << 2
                                      << (nbsp + "F1" + nbsp + "x ");
    QTest::newRow("end of the line") << "ab cd" << 5 << "cd";
    QTest::newRow("tab ends a word") << "\tword" << 2 << "word";
    QTest::newRow("on a blank") << "a  b" << 2 << "";
    // Four hard spaces in a row part a label from a program name, while a single one, as in "Mapa
    // znakov", joins two words. The label takes columns 0 to 9, the run 10 to 13 and calc.exe 14
    // to 21, so column 10 still touches the label but 12 gives nothing.
    const QString run = nbsp + nbsp + nbsp + nbsp;
    const QString program = u"Kalkulačka"_qs + run + "calc.exe";
    QTest::newRow("program after a label") << program << 16 << "calc.exe";
    QTest::newRow("label before a program") << program << 3 << u"Kalkulačka"_qs;
    QTest::newRow("right after the label") << program << 10 << u"Kalkulačka"_qs;
    QTest::newRow("on the parting hard spaces") << program << 12 << "";
    QTest::newRow("two-word label") << (u"Mapa"_qs + nbsp + "znakov" + run + "charmap.exe")
                                    << 2 << ("Mapa" + nbsp + "znakov");
    // The two hard spaces after # don't part it from the name, though two after an identifier do,
    // as the next rows show.
    QTest::newRow("see-also mark stays with its name")
        << ("\t#" + nbsp + nbsp + u"Súbory"_qs) << 5 << ("#" + nbsp + nbsp + u"Súbory"_qs);
    // Column 3 is the last of the hard spaces in front. They belong to the identifier, which ends
    // at column 9 before the next pair; the title begins at 12.
    QTest::newRow("hard spaces before an identifier")
        << (" " + nbsp + nbsp + nbsp + "F1.1.1" + nbsp + nbsp + u"Navigácia v"_qs) << 3
        << (nbsp + nbsp + nbsp + "F1.1.1");
    QTest::newRow("title after an identifier")
        << (" " + nbsp + nbsp + nbsp + "F1.1.1" + nbsp + nbsp + u"Navigácia v"_qs) << 13
        << u"Navigácia "_qs;
    QTest::newRow("header") << (u"\u00A7"_qs + nbsp + nbsp + nbsp + "2.4 Tools") << 5
                            << (u"\u00A7"_qs + nbsp + nbsp + nbsp + "2.4 ");
    QTest::newRow("empty line") << "" << 0 << "";
}

void TestLinkAtCaret::wordAt()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, word);
    const Stretch stretch = WordAt(line, column);
    QCOMPARE(line.mid(stretch.start, stretch.length), word);
}

void TestLinkAtCaret::textAtCaret_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("candidate");

    // The colon in the tail keeps it up to the end of the line, dots included; the dots are gone
    // only in the link that plan_data() expects.
    QTest::newRow("contents line") << ("  Obsah" + dots35 + ":#1") << 2 << "Obsah"
                                   << ("Obsah" + dots35 + ":#1");
    QTest::newRow("list item") << u"napr.: Obsah, Manuál"_qs << 7 << "Obsah" << "Obsah";
    QTest::newRow("second list item") << u"napr.: Obsah, Manuál"_qs << 14 << u"Manuál"_qs
                                      << u"Manuál"_qs;
    QTest::newRow("list quotes") << u"viď „Obsah“ a"_qs << 5 << "Obsah" << "Obsah";
    QTest::newRow("sentence before: no prefix") << "1. Obsah:#1" << 3 << "Obsah"
                                                << "Obsah:#1";
    QTest::newRow("without the full stop a prefix") << "x1 Obsah:#1" << 3 << "Obsah"
                                                    << "Obsah:#1";
    // A topic in brackets at the start of the line brings in all the text before the selection,
    // where "see " or "x1 " is dropped.
    QTest::newRow("topic prefix kept whole") << "[Poznámky] moje Kontakty" << 16
                                             << "Kontakty" << "[Poznámky] moje Kontakty";
    // With no colon after the word the tail ends at the space; the next row has one and keeps "
    // now" as well.
    QTest::newRow("tail cut at a space") << "see Obsah now" << 4 << "Obsah" << "Obsah";
    QTest::newRow("a colon keeps the tail") << "see Obsah:#1 now" << 4 << "Obsah"
                                            << "Obsah:#1 now";
    QTest::newRow("selection from a delimiter") << "a;b c" << 1 << ";b" << "b";
    // With nothing selected the line itself, without its leading spaces, is the candidate.
    QTest::newRow("no selection on a link line") << u"  Kontakty....:#2.1"_qs << 0 << ""
                                                 << u"Kontakty....:#2.1"_qs;
    QTest::newRow("end trim of a word") << "x Obsah." << 2 << "Obsah." << "Obsah";
    // The selection starts at 1, yet the tab at 0 comes along. In plan_data() such a line leads to
    // Nothing.
    QTest::newRow("tab stays in front") << ("\t" + nbsp + nbsp + nbsp + "2.1" + nbsp + nbsp
                                            + "K")
                                        << 1 << (nbsp + nbsp + nbsp + "2.1" + nbsp + nbsp + "K")
                                        << ("\t" + nbsp + nbsp + nbsp + "2.1" + nbsp + nbsp
                                            + "K");
    // A column beyond the line must not fail; the line as a whole is taken.
    QTest::newRow("column past the end") << "ab" << 9 << "" << "ab";
}

void TestLinkAtCaret::textAtCaret()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, selected);
    QFETCH(QString, candidate);
    QCOMPARE(TextAtCaret(line, column, selected), candidate);
}

void TestLinkAtCaret::isFootNote_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("lineStart");

    // A footnote line starts with the plain form of the mark and a closing bracket, between two
    // pairs of hard spaces.
    const QString two = nbsp + nbsp;
    QTest::newRow("a") << u"slovo\u1D43"_qs << (two + "a)" + two);
    QTest::newRow("v") << u"slovo\u1D5B"_qs << (two + "v)" + two);
    QTest::newRow("w") << u"slovo\u02B7"_qs << (two + "w)" + two);
    QTest::newRow("capital and digit run") << u"x\u1D2C\u00B9"_qs << (two + "A1)" + two);
    QTest::newRow("asterisk") << "slovo*" << (two + "*)" + two);
    QTest::newRow("three asterisks") << "koniec.***" << (two + "***)" + two);
    QTest::newRow("mark alone") << u"\u00B2"_qs << (two + "2)" + two);
    // The mark counts at the end of the word only; the b after it makes the result empty.
    QTest::newRow("mark inside only") << u"a\u1D43b"_qs << "";
    QTest::newRow("plain word") << "slovo" << "";
    QTest::newRow("empty") << "" << "";
}

void TestLinkAtCaret::isFootNote()
{
    QFETCH(QString, word);
    QFETCH(QString, lineStart);
    QCOMPARE(IsFootNote(word), lineStart);
}

void TestLinkAtCaret::plan_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column"); // where the double click lands; -1: no selection at 0
    QTest::addColumn<int>("action");
    // Holds the footnote's line start in Footnote rows. plan() compares this column for Footnote
    // and Follow and the next one for Follow, so in other rows they are fillers.
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("record");

    const int nothing = int(Plan::Action::Nothing);
    const int footnote = int(Plan::Action::Footnote);
    const int follow = int(Plan::Action::Follow);
    const QString two = nbsp + nbsp;

    // The bare 1 after # is completed to a full address, with the section sign and three hard
    // spaces in front, and the leader dots go.
    QTest::newRow("contents line") << ("  Obsah" + dots35 + ":#1") << 4 << follow
                                   << ("Obsah:#" + address + "1") << true;
    QTest::newRow("contents line, F9 without selection")
        << u"  Kontakty....:#2.1"_qs << -1 << follow << ("Kontakty:#" + address + "2.1")
        << true;
    QTest::newRow("identifier link") << (" " + nbsp + nbsp + nbsp + "F1.1.1" + two
                                         + u"Navigácia v texte"_qs)
                                     << 5 << follow << (":#" + address + "F1.1.1") << true;
    // The hard spaces of the text are carried into the address as they are, two here and not
    // three.
    QTest::newRow("identifier link, two hard spaces")
        << (two + "2.1" + two + "Kontakty") << 3 << follow << (u":#\u00A7"_qs + two + "2.1")
        << true;
    QTest::newRow("tab before an identifier link")
        << ("\t" + nbsp + nbsp + nbsp + "2.1" + two + "Kontakty") << 4 << nothing << ""
        << true;
    QTest::newRow("address in text") << "see Obsah:#1 now" << 5 << follow
                                     << ("Obsah:#" + address + "1") << true;
    QTest::newRow("address with leaders after #")
        << (u"Kontakty:#\u00A0\u00A0.2.1"_qs) << 2 << follow << ("Kontakty:#" + address + "2.1")
        << true;
    // The link followed is the node text that findName() returns, not the word in the line.
    QTest::newRow("name in a list") << u"napr.: Obsah, Manuál"_qs << 8 << follow
                                    << findName("Obsah") << true;
    QTest::newRow("second name in a list") << u"napr.: Obsah, Manuál"_qs << 15 << follow
                                           << findName(u"Manuál"_qs) << true;
    QTest::newRow("name ignoring case") << "vid OBSAH teraz" << 5 << follow
                                        << findName("Obsah") << true;
    QTest::newRow("name in brackets") << "vid (Obsah) teraz" << 6 << follow
                                      << findName("Obsah") << true;
    QTest::newRow("plain word") << "obyčajné slovo" << 2 << nothing << "" << true;
    // Programs, text files, pictures and web addresses are followed with record false; links to
    // sections have it true.
    QTest::newRow("program") << "spusti Calc.exe teraz" << 9 << follow
                             << "|iEmpty|tDefault:Calc.exe#:>" << false;
    QTest::newRow("text file with colon") << "  - :ReadMe.txt" << 6 << follow
                                          << "|iEmpty|tDefault:ReadMe.txt#:>" << false;
    QTest::newRow("picture") << "obrazok foto.PNG" << 10 << follow
                             << "|iEmpty|tDefault:foto.PNG#:>" << false;
    QTest::newRow("web address") << "web http://example.sk/a?b=1 tu" << 6 << follow
                                 << "|iEmpty|tDefault:http://example.sk/a?b#:>" << false;
    QTest::newRow("www address") << "web www.example.sk tu" << 6 << follow
                                 << "|iEmpty|tDefault:www.example.sk#:>" << false;
    QTest::newRow("hash target") << "viď #2.1 tam" << 6 << follow << (":#" + address + "2.1")
                                 << true;
    QTest::newRow("footnote mark") << u"text slovo\u1D43 ďalej"_qs << 7 << footnote
                                   << (two + "a)" + two) << true;
    QTest::newRow("footnote asterisk") << "text slovo* ďalej" << 7 << footnote
                                       << (two + "*)" + two) << true;
    const QString run = nbsp + nbsp + nbsp + nbsp;
    QTest::newRow("program line, the name") << (u"Kalkulačka"_qs + run + "calc.exe") << 16
                                            << follow << "|iEmpty|tDefault:calc.exe#:>"
                                            << false;
    QTest::newRow("program line, the label") << (u"Kalkulačka"_qs + run + "calc.exe") << 2
                                             << nothing << "" << true;
    // WordAt() gives "Navigácia " from column 12, which names no caption in findName(); the link
    // expected is the identifier in front of it on the line.
    QTest::newRow("identifier line, its title")
        << (" " + nbsp + nbsp + nbsp + "F1.1.1" + two + u"Navigácia v texte"_qs) << 13 << follow
        << (":#" + address + "F1.1.1") << true;
    QTest::newRow("see-also line without selection") << ("\t#" + two + u"Súbory"_qs) << -1
                                                     << nothing << "" << true;
    QTest::newRow("blank") << "a   b" << 2 << nothing << "" << true;
}

void TestLinkAtCaret::plan()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(int, action);
    QFETCH(QString, link);
    QFETCH(bool, record);

    // An empty selection at 0 stands for no selection, which is what column -1 asks for.
    Stretch selection{0, 0};
    if (column >= 0)
        selection = WordAt(line, column);
    const Plan plan = PlanAtCaret(line, selection.start,
                                  QStringView(line).mid(selection.start, selection.length),
                                  findName);
    // QCOMPARE leaves the function when it fails, so the branches below run with the expected
    // action; footnote and link are compared just for the action that uses them.
    QCOMPARE(int(plan.action), action);
    if (plan.action == Plan::Action::Footnote)
        QCOMPARE(plan.footnote, link);
    if (plan.action == Plan::Action::Follow) {
        QCOMPARE(plan.link, link);
        QCOMPARE(plan.record, record);
    }
}

QTEST_GUILESS_MAIN(TestLinkAtCaret)
#include "tst_linkatcaret.moc"
