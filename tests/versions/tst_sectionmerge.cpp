/*
 * Checks the three-way merge of a notebook, whose text is merged by sections and whose tree is
 * merged by lines. Each test varies one half of the pair and passes the other half unchanged on
 * all three sides, so a difference can come only from the half under test. The rows give base,
 * ours and theirs and the merged result expected; for the text they also give the keys of the
 * sections in conflict and their version of those sections.
 */
#include "versions/sectionmerge.h"

#include <QTest>

namespace {

const QByteArray H = QByteArrayLiteral("\xC2\xA7\xC2\xA0\xC2\xA0\xC2\xA0");
// Joined on with + where a letter b follows, because inside one literal the hex escape \xA0 would
// take in the b as another digit.
const QByteArray Nbsp = QByteArrayLiteral("\xC2\xA0");
const QString T = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// A notebook text from sections written as "address|line|line...", joined with `end`.
QByteArray text(const QStringList &sections, const QByteArray &end = "\r\n")
{
    // The text opens with a line end, so something stands before the first header that belongs to
    // no section.
    QByteArray all = end;
    for (const QString &section : sections) {
        // The part before the first bar becomes the header line and the others body lines: "1 A|a"
        // gives H and "1 A", then "a".
        const QStringList lines = section.split(u'|');
        all += H + lines.first().toUtf8() + end;
        for (qsizetype i = 1; i < lines.size(); ++i)
            all += lines[i].toUtf8() + end;
    }
    return all;
}

QByteArray tree(const QByteArrayList &lines)
{
    QByteArray all;
    for (const QByteArray &line : lines)
        all += line + "\r\n";
    return all;
}

} // namespace

class TestSectionMerge : public QObject
{
    Q_OBJECT

private slots:
    void sections_data();
    void sections();
    void treeItems_data();
    void treeItems();
};

void TestSectionMerge::sections_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("ours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QByteArray>("merged");
    QTest::addColumn<QStringList>("conflicts");
    QTest::addColumn<QByteArray>("theirConflicts");

    const QStringList three{"1 A|a", "2 B|b", "3 C|c"};
    QTest::newRow("different sections edited")
        << text(three) << text({"1 A|a here", "2 B|b", "3 C|c"})
        << text({"1 A|a", "2 B|b", "3 C|c there"})
        << text({"1 A|a here", "2 B|b", "3 C|c there"}) << QStringList() << QByteArray();
    // A new section keeps its place among its neighbours, as 9 does after 1. Where both sides add
    // at the same place, ours comes first: 4, then 5.
    QTest::newRow("sections added on both sides")
        << text(three) << text({"1 A|a", "2 B|b", "3 C|c", "4 D|d"})
        << text({"1 A|a", "9 X|x", "2 B|b", "3 C|c", "5 E|e"})
        << text({"1 A|a", "9 X|x", "2 B|b", "3 C|c", "4 D|d", "5 E|e"}) << QStringList()
        << QByteArray();
    // Two new sections with one address are both kept, ours first, and this does not count as a
    // conflict.
    QTest::newRow("one address added on both sides")
        << text(three) << text({"1 A|a", "2 B|b", "3 C|c", "4 D|mine"})
        << text({"1 A|a", "2 B|b", "3 C|c", "4 D|yours"})
        << text({"1 A|a", "2 B|b", "3 C|c", "4 D|mine", "4 D|yours"}) << QStringList()
        << QByteArray();
    // An edit outweighs a deletion, and the next row shows the same with the sides swapped.
    // Nothing is reported as a conflict in either case.
    QTest::newRow("deleted there, edited here")
        << text(three) << text({"1 A|a", "2 B|b edited", "3 C|c"}) << text({"1 A|a", "3 C|c"})
        << text({"1 A|a", "2 B|b edited", "3 C|c"}) << QStringList() << QByteArray();
    QTest::newRow("deleted here, edited there")
        << text(three) << text({"1 A|a", "3 C|c"}) << text({"1 A|a", "2 B|b edited", "3 C|c"})
        << text({"1 A|a", "2 B|b edited", "3 C|c"}) << QStringList() << QByteArray();
    // With no edit on their side to keep, the deletion stands.
    QTest::newRow("deleted here, untouched there")
        << text(three) << text({"1 A|a", "3 C|c"}) << text(three) << text({"1 A|a", "3 C|c"})
        << QStringList() << QByteArray();
    // Section 2 is gone for good, while their edit of section 3 in the same merge still comes
    // through.
    QTest::newRow("deleted on both sides")
        << text(three) << text({"1 A|a", "3 C|c"}) << text({"1 A|a", "3 C|c z"})
        << text({"1 A|a", "3 C|c z"}) << QStringList() << QByteArray();
    // Within a section the merge goes line by line, so edits of x and z, with y unchanged between
    // them, both survive.
    QTest::newRow("different lines of one section")
        << text({"1 A|x|y|z"}) << text({"1 A|x here|y|z"}) << text({"1 A|x|y|z there"})
        << text({"1 A|x here|y|z there"}) << QStringList() << QByteArray();
    // Their version of the section is handed over whole, header line included. Our edit of section
    // 3 is not in dispute and does not appear among the conflicts.
    QTest::newRow("same line changed on both sides: ours wins, theirs kept")
        << text(three) << text({"1 A|a", "2 B|b mine", "3 C|c there"})
        << text({"1 A|a", "2 B|b yours", "3 C|c"})
        << text({"1 A|a", "2 B|b mine", "3 C|c there"}) << QStringList{T + "2"}
        << QByteArray(H + "2 B\r\nb yours\r\n");
    QTest::newRow("the same change on both sides")
        << text(three) << text({"1 A|a", "2 B|same", "3 C|c"})
        << text({"1 A|a", "2 B|same", "3 C|c"}) << text({"1 A|a", "2 B|same", "3 C|c"})
        << QStringList() << QByteArray();
    QTest::newRow("LF line ends stay LF")
        << text(three, "\n") << text({"1 A|a", "2 B|b", "3 C|c", "4 D|d"}, "\n")
        << text({"1 A|a here", "2 B|b", "3 C|c"}, "\n")
        << text({"1 A|a here", "2 B|b", "3 C|c", "4 D|d"}, "\n") << QStringList()
        << QByteArray();
    // Only the line end changed there: a change of its own, merged as bytes.
    QByteArray crOnly = text(three);
    // The search is case-sensitive, so it hits only the body line "b" and not the header "2 B"; a
    // single line of the file ends in LF.
    crOnly.replace("b\r\n", "b\n");
    QByteArray crMerged = text({"1 A|a", "2 B|b", "3 C|c", "4 D|d"});
    crMerged.replace("b\r\n", "b\n");
    QTest::newRow("one line end changed there")
        << text(three) << text({"1 A|a", "2 B|b", "3 C|c", "4 D|d"}) << crOnly << crMerged
        << QStringList() << QByteArray();
    const QString hard = QStringLiteral(u"b\u00A0b");
    // The hard space counts as a change against the plain one. Only their side touched that line,
    // so it is taken over without a conflict.
    QTest::newRow("hard space put in there")
        << text({"1 A|a", "2 B|b b", "3 C|c"}) << text({"1 A|a mine", "2 B|b b", "3 C|c"})
        << text({"1 A|a", "2 B|" + hard, "3 C|c"})
        << text({"1 A|a mine", "2 B|" + hard, "3 C|c"}) << QStringList() << QByteArray();
    // Our two spaces and their hard space are different changes to one line, so ours stays and
    // theirs is reported.
    QTest::newRow("hard space against a plain one")
        << text({"1 A|b b"}) << text({"1 A|b  b"}) << text({"1 A|" + hard})
        << text({"1 A|b  b"}) << QStringList{T + "1"} << QByteArray(H + "1 A\r\nb" + Nbsp
                                                                   + "b\r\n");
    QByteArray noEnd = text({"1 A|a", "2 B|b"});
    // Drops the final CR LF, so the text ends right after the last "b".
    noEnd.chop(2);
    // The missing line end has to be filled in before section 3 is added, or its header would run
    // on in the same line as "b" and no longer start a section.
    QTest::newRow("last line without a line end, sections added after it")
        << noEnd << noEnd << text({"1 A|a", "2 B|b", "3 C|c"}) << text({"1 A|a", "2 B|b", "3 C|c"})
        << QStringList() << QByteArray();
}

void TestSectionMerge::sections()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, ours);
    QFETCH(QByteArray, theirs);
    QFETCH(QByteArray, merged);
    QFETCH(QStringList, conflicts);
    QFETCH(QByteArray, theirConflicts);
    // With the same tree on all three sides, the merged tree has to come out byte for byte the
    // same.
    const QByteArray treeBytes = tree({"A:#" + H + "1"});
    const SectionMerge::Result result = SectionMerge::Merge({base, treeBytes},
                                                            {ours, treeBytes},
                                                            {theirs, treeBytes});
    QCOMPARE(result.merged.text, merged);
    QCOMPARE(result.conflicts, conflicts);
    QCOMPARE(result.theirConflicts, theirConflicts);
    QCOMPARE(result.merged.tree, treeBytes);
    // Merging the result with either side again changes nothing more.
    const SectionMerge::Result again = SectionMerge::Merge({ours, treeBytes},
                                                           {merged, treeBytes},
                                                           {ours, treeBytes});
    // Base and theirs are both `ours` in this second merge, so the merged text is the only changed
    // side and must come back whole.
    QCOMPARE(again.merged.text, merged);
}

void TestSectionMerge::treeItems_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("ours");
    QTest::addColumn<QByteArray>("theirs");
    QTest::addColumn<QByteArray>("merged");

    const QByteArray abc = tree({"A", "B", "C"});
    // D follows C in their tree, yet it ends up last, after B, and not beside the C that was moved
    // here.
    QTest::newRow("moved here, added there")
        << abc << tree({"A", "\tC", "B"}) << tree({"A", "B", "C", "D"})
        << tree({"A", "\tC", "B", "D"});
    // Their only change is the tab before C. It is taken over as a change of that line, next to
    // the Z added here.
    QTest::newRow("moved there, added here")
        << abc << tree({"Z", "A", "B", "C"}) << tree({"A", "B", "\tC"})
        << tree({"Z", "A", "B", "\tC"});
    // Our D comes before their additions, and the indented F stays directly below E.
    QTest::newRow("added at the end on both sides")
        << abc << tree({"A", "B", "C", "D"}) << tree({"A", "B", "C", "E", "\tF"})
        << tree({"A", "B", "C", "D", "E", "\tF"});
    // Both sides dropped the plain C and put an indented one elsewhere; simply joining the
    // additions would list it twice.
    QTest::newRow("moved to different places: ours wins, nothing doubled")
        << abc << tree({"A", "\tC", "B"}) << tree({"A", "B", "\tC"})
        << tree({"A", "\tC", "B"});
    // Like an edited section, a renamed item outlasts its deletion on the other side: B2 stays
    // between A and C.
    QTest::newRow("renamed there, deleted here")
        << abc << tree({"A", "C"}) << tree({"A", "B2", "C"}) << tree({"A", "B2", "C"});
}

void TestSectionMerge::treeItems()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, ours);
    QFETCH(QByteArray, theirs);
    QFETCH(QByteArray, merged);
    // One unchanged section on all three sides leaves the text nothing to merge, so it must come
    // back as it went in.
    const QByteArray textBytes = text({"1 A|a"});
    const SectionMerge::Result result = SectionMerge::Merge({textBytes, base}, {textBytes, ours},
                                                            {textBytes, theirs});
    QCOMPARE(result.merged.tree, merged);
    QCOMPARE(result.merged.text, textBytes);
}

// The .moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_GUILESS_MAIN(TestSectionMerge)
#include "tst_sectionmerge.moc"
