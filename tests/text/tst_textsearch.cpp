#include "text/textsearch.h"

#include <QRandomGenerator>
#include <QTest>

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void indexOf_data();
    void indexOf();
    void agreesWithSearchInUpperCaseCopy();
    void onlyTheSectionSignMatchesIt();
};

void TestTextSearch::indexOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");

    QTest::newRow("letter case ignored") << "xx Abc" << "aBC" << 0 << 3;
    QTest::newRow("from skips earlier match") << "abc ABC" << "abc" << 1 << 4;
    QTest::newRow("from on the match") << "abc ABC" << "abc" << 4 << 4;
    QTest::newRow("nothing after from") << "abc ABC" << "abc" << 5 << -1;
    QTest::newRow("negative from is 0") << "abc" << "ABC" << -3 << 0;
    QTest::newRow("from beyond the end") << "abc" << "c" << 9 << -1;
    QTest::newRow("match at the very end") << "xxxxxxxxxx koniec" << "KONIEC" << 0 << 11;
    QTest::newRow("empty needle") << "abc" << "" << 0 << -1;
    QTest::newRow("needle longer than text") << "ab" << "abc" << 0 << -1;
    QTest::newRow("small a acute finds capital") << u"x\u00C1y"_qs << u"\u00E1"_qs << 0 << 1;
    QTest::newRow("a acute misses plain a") << "xay" << u"\u00E1"_qs << 0 << -1;
    QTest::newRow("plain a misses a acute") << u"x\u00C1y"_qs << "a" << 0 << -1;
    QTest::newRow("long Slovak needle") << u"Na dvore: \u017DLT\u00DD K\u00D4\u0147 st\u00E1l"_qs
                                        << u"\u017Elt\u00FD k\u00F4\u0148"_qs << 0 << 10;
    QTest::newRow("hard space is no space") << "\u00A7   2.1" << u"\u00A7\u00A0\u00A0\u00A02.1"_qs
                                            << 0 << -1;
    QTest::newRow("line break inside the needle") << "ab\ncd\nCD" << "b\nC" << 0 << 1;
    // Deseret small letter long i (U+10428) and its capital (U+10400): a surrogate pair.
    QTest::newRow("beyond the basic plane") << u"ab \U00010400x"_qs << u"\U00010428X"_qs << 0
                                            << 3;
    QTest::newRow("lone surrogate") << QString("a") + QChar(0xD801) + "b"
                                    << QString(QChar(0xD801)) + "B" << 0 << 1;
}

void TestTextSearch::indexOf()
{
    QFETCH(QString, text);
    QFETCH(QString, needle);
    QFETCH(int, from);
    QFETCH(int, expected);
    QCOMPARE(TextSearch::IndexOf(text, needle, from), qsizetype(expected));
}

// The skipping search for longer needles must find exactly what a plain search in
// upper-cased copies finds, wherever the match lies.
void TestTextSearch::agreesWithSearchInUpperCaseCopy()
{
    const QString alphabet = QStringLiteral(u"aA\u00E1\u00C1bB\u00A0 \u010D\u010C");
    QRandomGenerator random(20261215);
    const auto randomText = [&](int length) {
        QString s;
        for (int i = 0; i < length; ++i)
            s += alphabet[random.bounded(int(alphabet.size()))];
        return s;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString text = randomText(random.bounded(1, 60));
        const QString needle = randomText(random.bounded(1, 9));
        const int from = random.bounded(-2, int(text.size()) + 2);
        const qsizetype expected = TextSearch::UpperCase(text).indexOf(
            TextSearch::UpperCase(needle), qMax(from, 0), Qt::CaseSensitive);
        QCOMPARE(TextSearch::IndexOf(text, needle, from), expected);
    }
}

// Addresses are looked up only where the text holds a section sign: no other unit may
// match it.
void TestTextSearch::onlyTheSectionSignMatchesIt()
{
    const QString sign = QStringLiteral(u"\u00A7");
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c == 0x00A7 || QChar::isSurrogate(c))
            continue;
        QCOMPARE(TextSearch::IndexOf(QString(QChar(c)), sign), -1);
    }
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "tst_textsearch.moc"
