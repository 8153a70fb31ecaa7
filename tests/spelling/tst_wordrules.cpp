/*
 * Pins which parts of a line WordRules::WordsToCheck hands over for spelling and which it leaves
 * out, such as addresses, file names, links, identifiers and mixed-case names. Each data row goes
 * through picked(), which cuts the returned ranges out of the line again, so a row checks
 * positions and order as well as the choice of words. A separate test feeds a line far beyond the
 * length limit and checks where reading stops. The tests share only constants and run without a
 * GUI application.
 */
#include "spelling/wordrules.h"
#include "text/notebooktext.h"

#include <QTest>

namespace {

const QString nbsp = QStringLiteral(u"\u00A0");
// Takes the place of NBSP in the rows that pass hardSpacesShown as true.
const QString shownNbsp = QStringLiteral(u"\u2017");
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// The words picked, joined by "|".
QString picked(const QString &line, bool hardSpacesShown)
{
    QStringList words;
    const QList<WordRules::Word> found = WordRules::WordsToCheck(line, hardSpacesShown);
    // Cutting by start and length makes a range that is off by one show up as wrong text.
    for (const WordRules::Word &word : found)
        words << line.mid(word.start, word.length);
    return words.join(u'|');
}

} // namespace

class TestWordRules : public QObject
{
    Q_OBJECT

private slots:
    void wordsToCheck_data();
    void wordsToCheck();
    void longLinesAreReadUpToTheLimit();
};

void TestWordRules::wordsToCheck_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hardSpacesShown");
    QTest::addColumn<QString>("words");

    // Kept as a QString so that it can be joined to the literals in the footnote row.
    const QString mark = NotebookText::FootnoteMarks().first(1).toString();
    QTest::newRow("prose") << "Dnes je pekný deň." << false << "Dnes|je|pekný|deň";
    QTest::newRow("one letter words skipped") << "Ja a ty" << false << "Ja|ty";
    QTest::newRow("quotes and brackets")
        << "„Áno,“ povedal (potichu)!" << false << "Áno|povedal|potichu";
    QTest::newRow("web address") << "Pozri https://exampel.com/stranka dnes" << false
                                 << "Pozri|dnes";
    QTest::newRow("www address") << "Web www.exampel.sk je tu" << false << "Web|je|tu";
    QTest::newRow("mail address") << "Napíš jano@exampel.sk hneď" << false
                                  << "Napíš|hneď";
    QTest::newRow("file names") << "Otvor subor.txt alebo kalkul.exe teraz" << false
                                << "Otvor|alebo|teraz";
    QTest::newRow("paths") << "Je v /usr/share/hunspel a C:\\Programy\\Tarn" << false << "Je";
    // No space follows the colon, so caption and target drop out together; in "Poznámka: text"
    // below both words stay.
    QTest::newRow("caption and target") << "Manual:pomoc.txt" << false << "";
    QTest::newRow("address link") << "Pozri Druha....:#" + prefix + "2 potom" << false
                                   << "Pozri|potom";
    QTest::newRow("hash link") << "Pozri #Poznamky potom" << false << "Pozri|potom";
    QTest::newRow("colon ends a word") << "Poznámka: text" << false << "Poznámka|text";
    QTest::newRow("colon in a sentence") << "Ja som tu. A ty: nie." << false << "Ja|som|tu|ty|nie";
    QTest::newRow("identifier link") << nbsp + nbsp + "Uvod.2 je tu" << false << "je|tu";
    QTest::newRow("header identifier") << prefix + "Uvod.2a Nadpis sekcie" << false
                                       << "Nadpis|sekcie";
    // replace() changes its string in place, so it works on a copy of the constant prefix.
    QTest::newRow("header identifier shown")
        << QString(prefix).replace(nbsp, shownNbsp) + "Uvod Nadpis" << true << "Nadpis";
    QTest::newRow("fragment address") << "Text (" + prefix + "Uvod.3) dalej" << false
                                      << "Text|dalej";
    QTest::newRow("words with digits") << "verzia2 a 3D model" << false << "model";
    QTest::newRow("underscore names") << "moja_premenna je" << false << "je";
    // Capitals inside a word rule out QString and iPhone, while NATO, all in capitals, is still
    // checked.
    QTest::newRow("mixed case names") << "QString alebo iPhone slovo NATO" << false
                                      << "alebo|slovo|NATO";
    QTest::newRow("key combinations") << "Stlač Ctrl+N alebo Shift+Alt+F2, a + b" << false
                                      << "Stlač|alebo";
    // A full stop inside "e.g" drops the whole piece; the one after "napr" merely ends the word.
    QTest::newRow("dotted names") << "napr. e.g abc" << false << "napr|abc";
    QTest::newRow("hard space join") << "pevná" + nbsp + "medzera" << false
                                     << "pevná|medzera";
    QTest::newRow("hard space join shown") << "pevná" + shownNbsp + "medzera" << true
                                           << "pevná|medzera";
    // Inner hyphens belong to the word, outer ones are trimmed, and "a" and "x" fall under the
    // one-letter rule.
    QTest::newRow("hyphenated") << "e-mail a Jean-Luc -tam- x" << false
                                << "e-mail|Jean-Luc|tam";
    QTest::newRow("apostrophes") << "don't rock’n’roll 'citat'" << false
                                 << "don't|rock’n’roll|citat";
    QTest::newRow("footnote mark") << "slovo" + mark + " text" << false << "slovo|text";
    QTest::newRow("footnote line") << nbsp + nbsp + "a)" + nbsp + nbsp + "Vysvetlenie" << false
                                   << "Vysvetlenie";
    QTest::newRow("long word") << QString(10000, u'a') + " ok" << false << "ok";
    // The literal is split because the hex escape would otherwise take in the "cd" after it. One
    // control character empties the result for the whole line, "slovo" included.
    QTest::newRow("binary looking") << QStringLiteral("ab\x01" "cd slovo") << false << "";
    QTest::newRow("replacement characters") << "slovo \uFFFD\uFFFD" << false << "";
}

void TestWordRules::wordsToCheck()
{
    QFETCH(QString, line);
    QFETCH(bool, hardSpacesShown);
    QFETCH(QString, words);
    QCOMPARE(picked(line, hardSpacesShown), words);
}

// A line of megabytes is read up to the limit, each word of that stretch whole.
void TestWordRules::longLinesAreReadUpToTheLimit()
{
    const QString word = QStringLiteral("slovo ");
    const QString line = word.repeated(1000000); // 6 MB of UTF-16 units
    const QList<WordRules::Word> words = WordRules::WordsToCheck(line);
    // Whole division leaves out a word cut by the limit: a limit of 100 would give 100 / 6 = 16
    // words, with the remaining four letters not reported.
    QCOMPARE(words.size(), qsizetype(WordRules::MaxLineLength / word.size()));
    QCOMPARE(words.last().end(), words.last().start + 5);
    QVERIFY(words.last().end() <= WordRules::MaxLineLength);
}

QTEST_GUILESS_MAIN(TestWordRules)
#include "tst_wordrules.moc"
