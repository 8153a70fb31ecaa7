#include "text/textsearch.h"

#include <QRandomGenerator>
#include <QTest>

class TestTextSearch : public QObject
{
    Q_OBJECT

private slots:
    void indexOf_data();
    void indexOf();
    void agreesWithSearchInUpperCaseCopy_data();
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

// Every way of searching (the first unit, skipping, the filter of long texts) must find
// exactly what a plain search in upper-cased copies finds, wherever the match lies: in
// short texts and in long ones, with needles taken from the text and made up, and with
// letters that several units map to (s, S and the long s), a capital that only stands for
// itself (the Kelvin sign), pairs beyond the basic plane and lone surrogates.
void TestTextSearch::agreesWithSearchInUpperCaseCopy_data()
{
    QTest::addColumn<QStringList>("letters");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("rounds");

    const QStringList slovak = {u"a"_qs, u"A"_qs, u"\u00E1"_qs, u"\u00C1"_qs, u"b"_qs, u"B"_qs,
                                u"\u00A0"_qs, u" "_qs, u"\u010D"_qs, u"\u010C"_qs};
    QStringList odd = slovak;
    odd << u"s"_qs << u"S"_qs << u"\u017F"_qs << u"k"_qs << u"K"_qs << u"\u212A"_qs
        << u"\U00010400"_qs << u"\U00010428"_qs << QString(QChar(0xD801))
        << QString(QChar(0xDC00)) << u"\u00DF"_qs << u"\n"_qs;
    QTest::newRow("short texts") << slovak << 60 << 3000;
    QTest::newRow("long texts") << slovak << 3000 << 400;
    QTest::newRow("long texts, odd letters") << odd << 3000 << 400;
}

void TestTextSearch::agreesWithSearchInUpperCaseCopy()
{
    QFETCH(QStringList, letters);
    QFETCH(int, maxLength);
    QFETCH(int, rounds);

    QRandomGenerator random(20261215);
    const auto randomText = [&](int length) {
        QString s;
        while (s.size() < length)
            s += letters[random.bounded(int(letters.size()))];
        return s;
    };
    for (int round = 0; round < rounds; ++round) {
        const QString text = randomText(random.bounded(1, maxLength));
        QString needle = randomText(random.bounded(1, 9));
        if (round % 2 == 0 && text.size() > 1) {
            const int at = random.bounded(int(text.size()) - 1);
            needle = text.mid(at, random.bounded(1, 9));
        }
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
