/*
 * Pins down how a notebook line is read: whether it opens a section, which identifier, address and
 * title it yields, and how footnote marks and rules look. Most checks are table driven: a slot
 * ending in _data fills rows, and the slot of the same name without the ending runs once for each
 * row, fetching columns by name. Section identifiers are then sorted into classes by their top
 * level part. The footnote checks have no table and call the functions directly.
 */
#include "text/notebooktext.h"

#include <QTest>

using namespace NotebookText;

namespace {
// U+00A0, the no-break space. On screen it looks like an ordinary space, so it is spelled by code
// here to keep the two apart in the rows.
const QString nb(QChar(0x00A0));
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");
} // namespace

// Qt Test pairs the slots by name, so renaming headerLine() without headerLine_data() would leave
// QFETCH without its columns.
class TestNotebookText : public QObject
{
    Q_OBJECT

private slots:
    void headerLine_data();
    void headerLine();
    void sectionParts_data();
    void sectionParts();
    void sectionClass_data();
    void sectionClass();
    void footnoteMarks();
    void footnoteLines();
};

void TestNotebookText::headerLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isHeader");

    QTest::newRow("header") << (prefix + "1 Obsah") << true;
    QTest::newRow("bare prefix") << prefix << true;
    // The prefix counts only at the very start of the line; one space before it is enough to make
    // the line ordinary text.
    QTest::newRow("space before") << (" " + prefix + "1") << false;
    QTest::newRow("two hard spaces") << (QStringLiteral(u"\u00A7") + nb + nb + "1") << false;
    QTest::newRow("ordinary spaces") << QStringLiteral(u"\u00A7   1") << false;
    QTest::newRow("visible hard spaces") << QStringLiteral(u"\u00A7\u2017\u2017\u2017" "1")
                                         << false;
    QTest::newRow("empty") << QString() << false;
}

void TestNotebookText::headerLine()
{
    QFETCH(QString, line);
    QFETCH(bool, isHeader);
    QCOMPARE(IsHeaderLine(line), isHeader);
}

void TestNotebookText::sectionParts_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("title");

    // The identifier ends at the first ordinary space, the address is the prefix plus that
    // identifier, and the title is what follows the run of spaces: "0", prefix + "0", "Stručne o
    // programe".
    QTest::newRow("spaced title") << (prefix + "0            Stručne o programe") << "0"
                                  << (prefix + "0") << "Stručne o programe";
    QTest::newRow("one space") << (prefix + "2.1 Kontakty") << "2.1" << (prefix + "2.1")
                               << "Kontakty";
    // Without a title the identifier stands in for it, so SectionTitle() gives "Version" here and
    // not an empty string.
    QTest::newRow("no title") << (prefix + "Version") << "Version" << (prefix + "Version")
                              << "Version";
    QTest::newRow("license") << (prefix + "License Licencia") << "License"
                             << (prefix + "License") << "Licencia";
    // A no-break space does not end an identifier, so both words belong to it. The bracketed
    // address after it is cut off, which leaves no title, and the identifier is used again.
    const QString glossary = "Slovníček" + nb + "pojmov";
    QTest::newRow("only a fragment address")
        << (prefix + glossary + "      (" + prefix + "F1.3)") << glossary << (prefix + glossary)
        << glossary;
    QTest::newRow("title and fragment")
        << (prefix + "F1.1 Navigácia  (" + prefix + "F1.1.0)") << "F1.1" << (prefix + "F1.1")
        << "Navigácia";
    // A title also ends where a space and a further section prefix begin: of "Pozri", a space, the
    // prefix and "2" only "Pozri" is left.
    QTest::newRow("space-section cut") << (prefix + "5 Pozri " + prefix + "2") << "5"
                                       << (prefix + "5") << "Pozri";
    // Ordinary and no-break spaces mixed at the end are both taken off the title.
    QTest::newRow("trailing blanks") << (prefix + "7 Titul " + nb + " ") << "7"
                                     << (prefix + "7") << "Titul";
    QTest::newRow("trailing space only") << (prefix + "8   ") << "8" << (prefix + "8") << "8";
}

void TestNotebookText::sectionParts()
{
    QFETCH(QString, line);
    QFETCH(QString, identifier);
    QFETCH(QString, address);
    QFETCH(QString, title);

    QCOMPARE(SectionIdentifier(line), identifier);
    QCOMPARE(SectionAddress(line), address);
    QCOMPARE(SectionTitle(line), title);
}

void TestNotebookText::sectionClass_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("topLevel");
    QTest::addColumn<int>("sectionClass");

    // The class passes through the table as int, so a failed comparison prints plain numbers.
    const int ordinary = int(SectionClass::Ordinary);
    const int isProtected = int(SectionClass::Protected);
    const int fixed = int(SectionClass::Fixed);
    QTest::newRow("0") << "0" << "0" << isProtected;
    QTest::newRow("0.1") << "0.1" << "0" << isProtected;
    // The top level is the text before the first dot, and it alone decides the class: "F1.2.3"
    // gives "F1", which is protected. It is compared whole and by exact case, so "F12" and "f1"
    // stay ordinary.
    QTest::newRow("F1.2.3") << "F1.2.3" << "F1" << isProtected;
    QTest::newRow("f1 lower case") << "f1" << "f1" << ordinary;
    QTest::newRow("F12") << "F12" << "F12" << ordinary;
    QTest::newRow("2.4.1") << "2.4.1" << "2" << ordinary;
    QTest::newRow("Version") << "Version" << "Version" << fixed;
    QTest::newRow("License") << "License" << "License" << fixed;
    QTest::newRow("empty") << "" << "" << ordinary;
}

void TestNotebookText::sectionClass()
{
    QFETCH(QString, identifier);
    QFETCH(QString, topLevel);
    QFETCH(int, sectionClass);

    QCOMPARE(TopLevelIdentifier(identifier), topLevel);
    QCOMPARE(int(ClassOf(identifier)), sectionClass);
}

void TestNotebookText::footnoteMarks()
{
    QCOMPARE(FootnoteMarks().size(), 47);
    QCOMPARE(PlainForMark(QChar(0x1D5B)), QChar(u'v'));
    QCOMPARE(PlainForMark(QChar(0x02B7)), QChar(u'w'));
    QCOMPARE(PlainForMark(QChar(0x00B9)), QChar(u'1'));
    QCOMPARE(PlainForMark(QChar(0x1D42)), QChar(u'W'));
    // The asterisk is its own mark; no raised form stands for it.
    QCOMPARE(PlainForMark(QChar(u'*')), QChar(u'*'));
    // A null QChar is the answer for a character that has no counterpart, so callers have to test
    // for it before using the result.
    QVERIFY(PlainForMark(QChar(u'a')).isNull());
    QVERIFY(MarkForPlain(QChar(u'q')).isNull()); // no modifier letter q
    // The two columns map onto each other in both directions.
    for (qsizetype i = 0; i < FootnoteMarks().size(); ++i) {
        QCOMPARE(PlainForMark(FootnoteMarks()[i]), FootnotePlains()[i]);
        // A plain character listed for two different marks would fail here, since MarkForPlain()
        // can return only one of them.
        QCOMPARE(MarkForPlain(FootnotePlains()[i]), FootnoteMarks()[i]);
    }
}

void TestNotebookText::footnoteLines()
{
    // The mark is written as given, followed by a bracket, with two no-break spaces on either
    // side. It may be longer than one character, as the two asterisks show.
    QCOMPARE(FootnoteLineStart(u"v"), nb + nb + "v)" + nb + nb);
    QCOMPARE(FootnoteLineStart(u"**"), nb + nb + "**)" + nb + nb);
    QCOMPARE(RuleLine(), QString(42, QChar(0x00AF)));
    QVERIFY(IsFootnoteRule(RuleLine()));
    // Eight macrons in a row make a rule even with other text around them. The next check has
    // fourteen, but split seven and seven, and is refused: the run must be unbroken.
    QVERIFY(IsFootnoteRule("  " + QString(8, QChar(0x00AF)) + " x"));
    QVERIFY(!IsFootnoteRule(QString(7, QChar(0x00AF)) + " " + QString(7, QChar(0x00AF))));
}

// A QCoreApplication is enough for string functions, so no display is needed. The .moc include has
// to follow because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNotebookText)
#include "tst_notebooktext.moc"
