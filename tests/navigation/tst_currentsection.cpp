/*
 * Checks how a section header and a protection flag become a title, a read-only state and a
 * colour, and how the text of a link is brought to one form. Both checks take their input from
 * tables of rows. The hard spaces after a section sign come as U+00A0 or, when made visible, as
 * U+2017, and the rows cover both spellings.
 */
#include "navigation/currentsection.h"

#include <QTest>

using namespace CurrentSection;

namespace {
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
const QString shownPrefix = QStringLiteral(u"\u00A7\u2017\u2017\u2017");
} // namespace

class TestCurrentSection : public QObject
{
    Q_OBJECT

private slots:
    void describe_data();
    void describe();
    void normaliseLink_data();
    void normaliseLink();
};

void TestCurrentSection::describe_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("protectOn");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("colour");

    // Colours pass through the int column, and describe() casts its result alike before comparing.
    const int black = int(TitleColour::Black);
    const int red = int(TitleColour::DarkRed);
    const int grey = int(TitleColour::Grey);
    QTest::newRow("manual protected") << (prefix + "F1.2 Typografia") << true << "Typografia"
                                      << true << red;
    QTest::newRow("manual unprotected") << (prefix + "F1.2 Typografia") << false
                                        << "Typografia" << false << black;
    // F10 also starts with F1, yet it stays editable under protection, while F1.2 above does not.
    QTest::newRow("F10 is ordinary") << (prefix + "F10 Test") << true << "Test" << false << black;
    // Read-only although protectOn is false; with no space in the header, the identifier serves as
    // the title.
    QTest::newRow("version always") << (prefix + "Version") << false << "Version" << true << grey;
    QTest::newRow("license always") << (prefix + "License Licencia") << true << "Licencia" << true
                                    << grey;
    QTest::newRow("notes") << (prefix + "2 Poznámky") << true << "Poznámky" << false << black;
    QTest::newRow("shown hard spaces") << (shownPrefix + "2 Poznámky") << true << "Poznámky"
                                       << false << black;
    QTest::newRow("about, shown hard spaces") << (shownPrefix + "0.1 O") << true << "O" << true
                                              << red;
}

void TestCurrentSection::describe()
{
    QFETCH(QString, header);
    QFETCH(bool, protectOn);
    QFETCH(QString, title);
    QFETCH(bool, readOnly);
    QFETCH(int, colour);

    const Look look = Describe(header, protectOn);
    QCOMPARE(look.title, title);
    QCOMPARE(look.readOnly, readOnly);
    QCOMPARE(int(look.colour), colour);
}

void TestCurrentSection::normaliseLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("result");

    // Space, dot and hard space go from the front only; the hard spaces inside the address stay.
    QTest::newRow("leaders dropped") << (" .\u00A0:#" + prefix + "1") << false << (":#" + prefix + "1");
    QTest::newRow("hard spaces shown") << (":#" + prefix + "1") << true << (":#" + shownPrefix + "1");
    QTest::newRow("only leaders") << " . " << false << "";
}

void TestCurrentSection::normaliseLink()
{
    QFETCH(QString, link);
    QFETCH(bool, shown);
    QFETCH(QString, result);
    QCOMPARE(NormaliseLink(link, shown), result);
}

QTEST_GUILESS_MAIN(TestCurrentSection)
#include "tst_currentsection.moc"
