/*
 * Exercises a list of visited sections with steps back and forward. AddToHist() turns a section
 * link into a text entry of label and address and makes it the newest; stepBack() and
 * stepForward() move a position over the entries, and followText() gives the address to go to.
 * Recording also rewrites the caller's link to agree with the entry. Calls within a test build on
 * each other, since the position left by one is where the next begins.
 */
#include "navigation/history.h"
#include "tree/link.h"

#include <QTest>

namespace {
const QString address = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// The current link as a move by hand leaves it: the header split at its first space.
TLink sectionLink(const QString &identifier, const QString &title)
{
    TLink link;
    link.Anchor = address + identifier;
    link.Caption = title;
    return link;
}

// The link is local, so what AddToHist() writes back to it is lost here; tests that look at the
// link call AddToHist() themselves.
void record(History &history, const QString &identifier, const QString &title = {})
{
    TLink link = sectionLink(identifier, title);
    history.AddToHist(link);
}
} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
    void recordReplacesCurrentLink();
    void eachAddressOnce();
    void sameAsNewestChangesNothing();
    void atMostHundred();
    void targetsNeverRecorded();
    void stepsAndLabels();
    void recordingAfterStepBackAppends();
    void colonInTitleIsFollowable();
    void topicInFrontOfAnEscapedCaption();
    void reservedUnitsInTitleAreFollowable_data();
    void reservedUnitsInTitleAreFollowable();
};

void TestHistory::normalize_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("entry");

    QTest::newRow("empty") << "" << "";
    QTest::newRow("caption and address") << ("Kontakty:#" + address + "2.1")
                                         << ("Kontakty - 2.1:#" + address + "2.1");
    QTest::newRow("header with spaced title")
        << LinkCodec::BuildNodeText(sectionLink("0", u"           Stručne o programe"_qs))
        << (u"Stručne o programe - 0:#"_qs + address + "0");
    // An identifier that stands in for a missing caption isn't repeated after a dash: "Version",
    // not "Version - Version". A caption equal to the identifier gives the same entry in the next
    // row.
    QTest::newRow("no caption: the identifier")
        << LinkCodec::BuildNodeText(sectionLink("Version", ""))
        << ("Version:#" + address + "Version");
    QTest::newRow("caption equal to the identifier") << ("Version:#" + address + "Version")
                                                     << ("Version:#" + address + "Version");
    // U+2017 goes back to U+00A0, so this gives the very entry of the "caption and address" row
    // and both spellings count as one address.
    QTest::newRow("shown hard spaces") << u"Kontakty:#\u00A7\u2017\u2017\u20172.1"_qs
                                       << ("Kontakty - 2.1:#" + address + "2.1");
    QTest::newRow("topic in front") << ("[Tema]   Kontakty:#" + address + "2.1")
                                    << ("[Tema]Kontakty - 2.1:#" + address + "2.1");
    QTest::newRow("outside target") << "Web:http//example.sk" << "Web:http//example.sk";
    // The escaped colon stays escaped in the entry, since a bare one separates caption from
    // target.
    QTest::newRow("colon in the caption") << ("Pozn#3A test:#" + address + "5")
                                          << ("Pozn#3A test - 5:#" + address + "5");
    QTest::newRow("leaders before the address") << (u"\t Obsah:#\u00A0"_qs + address + "1")
                                                << ("Obsah - 1:#" + address + "1");
}

void TestHistory::normalize()
{
    QFETCH(QString, link);
    QFETCH(QString, entry);
    QCOMPARE(History::NormalizeHistEntry(link), entry);
}

void TestHistory::recordReplacesCurrentLink()
{
    History history;
    TLink link = sectionLink("2.1", "Kontakty");
    // Filled so that the check below can see it cleared.
    link.PosText = "7";
    history.AddToHist(link);
    QCOMPARE(history.entries(), QStringList{"Kontakty - 2.1:#" + address + "2.1"});
    QCOMPARE(link.Caption, "Kontakty - 2.1");
    QCOMPARE(link.PosText, "");
    // Positions count from 1; 0 means an empty history, as stepsAndLabels() checks after clear().
    QCOMPARE(history.HistPos(), 1);
}

void TestHistory::eachAddressOnce()
{
    History history;
    record(history, "1", "Obsah");
    record(history, "2", u"Poznámky"_qs);
    record(history, "1", "Obsah");
    // The second visit to 1 takes its old entry out and appends it anew: 1, 2 becomes 2, 1.
    QCOMPARE(history.entries(), QStringList({u"Poznámky - 2:#"_qs + address + "2",
                                             "Obsah - 1:#" + address + "1"}));
    QCOMPARE(history.HistPos(), 2);
}

void TestHistory::sameAsNewestChangesNothing()
{
    History history;
    record(history, "1", "Obsah");
    record(history, "2", "Dva");
    // Moves to position 1, so that the return to 2 below can be seen.
    QVERIFY(history.stepBack());
    record(history, "2", "Dva");
    QCOMPARE(history.entries().size(), 2);
    QCOMPARE(history.HistPos(), 2); // recording always returns to the newest
}

void TestHistory::atMostHundred()
{
    History history;
    // One recording more than the limit: entry 1 falls out at the front, 2 to 101 remain, and the
    // position stays at 100.
    for (int i = 1; i <= 101; ++i)
        record(history, QString::number(i), "S");
    QCOMPARE(history.entries().size(), 100);
    QCOMPARE(History::labelOf(history.entries().first()), "S - 2");
    QCOMPARE(History::labelOf(history.entries().last()), "S - 101");
    QCOMPARE(history.HistPos(), 100);
}

void TestHistory::targetsNeverRecorded()
{
    History history;
    record(history, "1", "Obsah");
    TLink web = LinkCodec::ParseLink(u":http://example.sk");
    history.AddToHist(web);
    // A move by hand afterwards only changes caption and anchor: still a target.
    web.Anchor = address + "2";
    web.Caption = "Dva";
    history.AddToHist(web);
    // Just Obsah is there: Target, still filled, outweighs the new anchor.
    QCOMPARE(history.entries().size(), 1);
    QCOMPARE(web.Target, "http://example.sk");
}

void TestHistory::stepsAndLabels()
{
    History history;
    record(history, "1", "Obsah");
    QVERIFY(history.atOldest() && history.atNewest());
    QCOMPARE(history.priorLabel(), "");
    QCOMPARE(history.nextLabel(), "");
    QVERIFY(!history.stepBack());
    QVERIFY(!history.stepForward());

    record(history, "2.1", "Kontakty");
    record(history, "3", "Ako");
    // At position 3 of 3 the prior entry is 2.1; after one step back the current one is 2.1, with
    // 1 before it and 3 after.
    QCOMPARE(history.priorLabel(), "Kontakty - 2.1");
    QCOMPARE(history.nextLabel(), "");
    QVERIFY(history.stepBack());
    QCOMPARE(history.followText(), ":#" + address + "2.1");
    QCOMPARE(history.priorLabel(), "Obsah - 1");
    QCOMPARE(history.nextLabel(), "Ako - 3");
    QVERIFY(history.stepBack());
    QVERIFY(history.atOldest());
    QVERIFY(!history.stepBack());
    QCOMPARE(history.HistPos(), 1);
    QVERIFY(history.stepForward());
    QVERIFY(history.stepForward());
    QVERIFY(!history.stepForward());
    QVERIFY(history.atNewest());

    history.clear();
    QCOMPARE(history.HistPos(), 0);
    QCOMPARE(history.followText(), "");
}

void TestHistory::recordingAfterStepBackAppends()
{
    History history;
    record(history, "1", "A");
    record(history, "2", "B");
    record(history, "3", "C");
    // The two steps go from 3 to 1. Recording D from there keeps B and C, which lie ahead of the
    // position, and adds D behind them.
    history.stepBack();
    history.stepBack();
    record(history, "4", "D");
    QCOMPARE(history.entries().size(), 4);
    QCOMPARE(History::labelOf(history.entries().last()), "D - 4");
    QCOMPARE(history.HistPos(), 4);
}

void TestHistory::colonInTitleIsFollowable()
{
    History history;
    record(history, "5", u"Poznámka: test"_qs);
    record(history, "6", "Iné");
    // The entry holds the title's colon as #3A so that the bare one before the address still ends
    // the caption; priorLabel() decodes it for display.
    QCOMPARE(history.entries().first(), "Pozn\u00E1mka#3A test - 5:#" + address + "5");
    QCOMPARE(history.priorLabel(), u"Poznámka: test - 5"_qs);
    QVERIFY(history.stepBack());
    QCOMPARE(history.followText(), ":#" + address + "5");
    // Recording the same section again finds the escaped entry by its address.
    record(history, "5", u"Poznámka: test"_qs);
    QCOMPARE(history.entries().size(), 2);
}

void TestHistory::reservedUnitsInTitleAreFollowable_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label"); // as the entry holds it

    QTest::newRow("comma") << u"Návrh, verzia 2"_qs << u"Návrh#2C verzia 2 - 5"_qs;
    QTest::newRow("semicolon") << "a; b" << "a#3B b - 5";
    QTest::newRow("equals") << "x = y" << "x #3D y - 5";
    QTest::newRow("comma and colon") << "a, b: c" << "a#2C b#3A c - 5";
    // Left alone, "#2C" in the title would decode to a comma. Its hash is escaped as #23, so
    // "C#2C" becomes "C#232C" and decodes back to "C#2C".
    QTest::newRow("hash that reads as an escape") << "C#2C" << "C#232C - 5";
}

void TestHistory::reservedUnitsInTitleAreFollowable()
{
    QFETCH(QString, title);
    QFETCH(QString, label);
    // The section is recorded whatever its title holds, shown with its title and
    // followed back to its address; recorded again, it keeps one entry.
    History history;
    record(history, "5", title);
    record(history, "6", "Iné");
    QCOMPARE(history.entries().size(), 2);
    QCOMPARE(history.entries().first(), label + ":#" + address + "5");
    QCOMPARE(history.priorLabel(), title + " - 5");
    QVERIFY(history.stepBack());
    QCOMPARE(history.followText(), ":#" + address + "5");
    // The position is at 5 but 6 is the newest, so this moves 5 to the end instead of changing
    // nothing as a repeat of the newest would.
    record(history, "5", title);
    QCOMPARE(history.entries().size(), 2);
    QCOMPARE(History::labelOf(history.entries().last()), title + " - 5");
}

// A title that begins with "(" after a topic is shown as it reads in its tree item.
void TestHistory::topicInFrontOfAnEscapedCaption()
{
    // Only the caption is escaped, as the topic's brackets and the ":#" have to be read as link
    // syntax. ParseLink() then gives the caption without the topic, while labelOf() keeps the
    // topic in front.
    const QString entry = History::NormalizeHistEntry(
        "[Tema]" + LinkCodec::EscapeCaption(u"(Plán) leta") + ":#" + address + "7");
    QCOMPARE(LinkCodec::ParseLink(entry).Caption, u"(Plán) leta - 7"_qs);
    QCOMPARE(History::labelOf(entry), u"[Tema](Plán) leta - 7"_qs);
}

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
