#include "navigation/linkindex.h"
#include "storage/defaultnotebook.h"
#include "storage/textfile.h"
#include "storage/treefile.h"
#include "tree/link.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

const QString nbsp = QStringLiteral(u"\u00A0");
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

QString builtInText()
{
    QString text = TextFile::DecodeText(DefaultNotebook::text()).text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The built-in tree's name lookup: the first item of a caption.
QString builtInName(const QString &name)
{
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> names;
        for (const TreeFile::Node &node : TreeFile::ParseTree(DefaultNotebook::tree()).nodes) {
            const QString key = LinkCodec::ParseLink(node.text).Caption.toLower();
            if (!names.contains(key))
                names.insert(key, node.text);
        }
        return names;
    }();
    return byName.value(name.toLower(), name);
}

// A small notebook with links of every kind the index keeps, and some it does not.
QString fixture()
{
    return prefix + "1 Obsah\n"
           "  Kontakty....:#2.1\n"
           "  Chýba....:#9.9\n"
           "Pozri :#2.1 a :#" + prefix + "2, súbor :chyba.txt, #2.1; Poznámka: dlhá veta.\n"
           "Web http://example.sk a www.example.sk.\n"
           + nbsp + nbsp + nbsp + "2.1" + nbsp + nbsp + "Kontakty\n"
           "Prosté slová bez odkazu.\n"
           + prefix + "2.1 Kontakty\nJano :#1.\n";
}

// The links held, as text: position, length, kind and text of each.
QStringList linksOf(const LinkIndex &index)
{
    QStringList links;
    for (const LinkIndex::Link &link : index.Links()) {
        links << QStringLiteral("%1+%2 %3 %4")
                     .arg(link.position)
                     .arg(link.length)
                     .arg(int(link.kind))
                     .arg(index.Text(link.text));
    }
    return links;
}

LinkIndex readWhole(const QString &text, const LinkAtCaret::NameLookup &findName = builtInName)
{
    LinkIndex index;
    index.Read(text, 0, text.size(), false, findName);
    return index;
}

// An edit: at the `occurrence`-th place of `at` in the text plus `offset`, `removed`
// units replaced by `inserted`.
struct Edit
{
    QString at;
    int offset = 0;
    int removed = 0;
    QString inserted;
};

} // namespace

Q_DECLARE_METATYPE(QList<Edit>)

class TestLinkIndex : public QObject
{
    Q_OBJECT

private slots:
    void keepsWhatCanBeBroken();
    void followsEdits_data();
    void followsEdits();
    void followsRandomEdits();
    void piecesAppended();
    void namesNeverAskedChangeNoLink();
};

void TestLinkIndex::keepsWhatCanBeBroken()
{
    // Section addresses written as links and targets naming a file or an address; not
    // the bare "#2.1" and not the prose "Poznámka: dlhá veta." read as a target.
    const QString text = fixture();
    const LinkIndex index = readWhole(text);
    QStringList words;
    for (const LinkIndex::Link &link : index.Links())
        words << text.mid(link.position, link.length);
    // The identifier link is kept at its word: the hard spaces after the identifier part
    // the title from it.
    QCOMPARE(words, QStringList({"Kontakty....:#2.1", QString::fromUtf16(u"Chýba....:#9.9"),
                                 ":#2.1", ":chyba.txt", "http://example.sk",
                                 nbsp + nbsp + nbsp + "2.1", ":#1"}));
    const QStringList links = linksOf(index);
    QVERIFY(links.first().endsWith(" 0 " + prefix + "2.1"));
    QVERIFY(links[3].endsWith(" 1 chyba.txt"));
}

void TestLinkIndex::followsEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Edit>>("edits");
    // How many lines Refresh reads at most: only those around the edits.
    QTest::addColumn<int>("linesRead");

    const QString f = fixture();
    QTest::newRow("typed in a link") << f << QList<Edit>{{":#9.9", 4, 0, "9"}} << 1;
    QTest::newRow("typed far from links")
        << f << QList<Edit>{{"Prosté", 0, 0, "Veľmi "}} << 1;
    QTest::newRow("line with links deleted")
        << f << QList<Edit>{{"  Chýba", 0, int(QString("  Chýba....:#9.9\n").size()), ""}}
        << 1;
    QTest::newRow("lines joined into a link")
        << f << QList<Edit>{{"Prosté", 0, 0, "Pozri :#\n2.1 "}, {":#\n2.1", 2, 1, ""}} << 1;
    QTest::newRow("line broken before its link, the rest a line of its own")
        << f << QList<Edit>{{"....:#2.1", 4, 0, "Nový riadok\n"}} << 2;
    QTest::newRow("line broken at its start")
        << f << QList<Edit>{{"Pozri", 0, 0, "\n"}} << 2;
    QTest::newRow("break taken away: two lines become one")
        << f << QList<Edit>{{"Kontakty\nProsté", 8, 1, ""}} << 1;
    QTest::newRow("lines pasted")
        << f << QList<Edit>{{"Prosté", 0, 0, "A :#2.1\nB :zle.txt\nC "}} << 3;
    QTest::newRow("edits far apart, the later first")
        << f << QList<Edit>{{"Jano", 0, 0, ":#1 "}, {"  Kontakty", 2, 0, "x"}} << 2;
    QTest::newRow("typed and taken back")
        << f << QList<Edit>{{"Web", 0, 0, "slovo "}, {"slovo Web", 0, 6, ""}} << 1;
    QTest::newRow("edit inside an earlier edit")
        << f << QList<Edit>{{"Pozri", 0, 0, "abc :#2 def "}, {"c :#2 d", 2, 3, ":#1"}} << 1;
    QTest::newRow("a stretch holding edits removed")
        << f << QList<Edit>{{"Web", 0, 0, "X"}, {"Jano", 0, 0, "Y"},
                            {"  Chýba", 0, int(f.indexOf("Jano") - f.indexOf("  Chýba") + 2), ""}}
        << 1;
    QTest::newRow("header typed") << f << QList<Edit>{{"Jano", 0, 0, prefix + "9.9 Nová\n"}}
                                  << 2;
    QTest::newRow("typed at the end") << f << QList<Edit>{{"Jano :#1.\n", 10, 0, ":#9"}} << 1;
    QTest::newRow("everything replaced")
        << f << QList<Edit>{{"", 0, int(f.size()), "Nový :#2.1 text\n"}} << 2;

    const QString builtIn = builtInText();
    QTest::newRow("built-in: link typed")
        << builtIn << QList<Edit>{{"Kontakty", 0, 0, ":#99 "}} << 1;
    QTest::newRow("built-in: line of its contents deleted")
        << builtIn << QList<Edit>{{":#", -3, 20, ""}} << 1;
}

void TestLinkIndex::followsEdits()
{
    QFETCH(QString, text);
    QFETCH(QList<Edit>, edits);
    QFETCH(int, linesRead);

    LinkIndex index = readWhole(text);
    for (const Edit &edit : edits) {
        const qsizetype place = text.indexOf(edit.at);
        QVERIFY2(place >= 0, qPrintable(edit.at));
        const qsizetype position = place + edit.offset;
        text.replace(position, edit.removed, edit.inserted);
        index.Edit(position, edit.removed, edit.inserted.size());
    }
    const QList<LinkScan::LineSpan> read = index.Refresh(text, false, builtInName);
    QCOMPARE(linksOf(index), linksOf(readWhole(text)));
    qsizetype lines = 0;
    for (const LinkScan::LineSpan &span : read)
        lines += QStringView(text).sliced(span.start, span.length).count(u'\n') + 1;
    QVERIFY2(lines <= linesRead, qPrintable(QString::number(lines)));
    // Nothing edited since: nothing read.
    QVERIFY(index.Refresh(text, false, builtInName).isEmpty());
    QCOMPARE(index.StaleSize(), 0);
}

void TestLinkIndex::followsRandomEdits()
{
    // Random edits of the built-in notebook (short removals, pieces with links, line
    // breaks and headers typed, removals reaching past the end as an undo reports them),
    // read again now and then: the index always equals one read from scratch.
    const QStringList pieces = {"a", "\n", ":#", ":#2.1", prefix + "9 Nová\n", "x.txt ",
                                nbsp + nbsp + nbsp + "1" + nbsp + nbsp + "T",
                                "Kontakty....:#1\n", "(" + prefix + "2.1.1)", " ", "#"};
    QRandomGenerator random(13);
    QString text = builtInText();
    LinkIndex index = readWhole(text);
    for (int round = 0; round < 300; ++round) {
        if (random.bounded(40) == 0) {
            // The whole text replaced, as the document reports it: all of it removed
            // with its final block end, then the new text added with one.
            const QString piece = pieces[random.bounded(int(pieces.size()))];
            index.Edit(0, text.size() + 1, 0);
            text = piece + builtInText();
            index.Edit(0, 0, text.size() + 1);
        }
        const int edits = 1 + random.bounded(6);
        for (int i = 0; i < edits; ++i) {
            const qsizetype position = random.bounded(int(text.size()) + 1);
            const qsizetype removed =
                std::min<qsizetype>(random.bounded(12), text.size() - position);
            const QString inserted =
                random.bounded(3) == 0 ? QString() : pieces[random.bounded(int(pieces.size()))];
            const bool atEnd = position + removed == text.size();
            text.replace(position, removed, inserted);
            if (atEnd && random.bounded(2) == 0)
                index.Edit(position, removed + 1, inserted.size() + 1); // through the end
            else
                index.Edit(position, removed, inserted.size());
        }
        index.Refresh(text, false, builtInName);
        QCOMPARE(linksOf(index), linksOf(readWhole(text)));
    }
}

void TestLinkIndex::piecesAppended()
{
    // Two halves read apart (as two workers read them) and appended: the whole, with the
    // verdicts of both kept.
    const QString text = builtInText();
    const qsizetype split = text.indexOf(u'\n', text.size() / 2) + 1;
    LinkIndex first;
    first.Read(text, 0, split, false, builtInName);
    LinkIndex second;
    second.Read(text, split, text.size(), false, builtInName);
    QVERIFY(!first.Links().empty() && !second.Links().empty());
    for (const LinkIndex::Link &link : second.Links())
        second.SetVerdict(link.text, link.text);
    first.Append(second);
    QCOMPARE(linksOf(first), linksOf(readWhole(text)));
    for (const LinkIndex::Link &link : second.Links()) {
        const auto found = std::find_if(first.Links().begin(), first.Links().end(),
                                        [&](const LinkIndex::Link &l) {
                                            return l.position == link.position;
                                        });
        QVERIFY(found != first.Links().end());
        if (first.Verdict(found->text) == LinkIndex::Unjudged)
            QFAIL("a verdict of the second half was lost");
    }
    QCOMPARE(first.NamesAsked(), readWhole(text).NamesAsked());
    first.ForgetVerdicts();
    QCOMPARE(first.Verdict(first.Links().front().text), LinkIndex::Unjudged);
}

void TestLinkIndex::namesNeverAskedChangeNoLink()
{
    // A tree under which every name leads to a section: the words read through a name
    // become links. Only the names the rules asked about matter: a tree that answers the
    // same for them yields the same links.
    const QString text = builtInText() + "Pozri Súbor: alebo Kontakty: a Obsah:\n";
    const LinkAtCaret::NameLookup none = [](const QString &name) { return name; };
    const LinkAtCaret::NameLookup everything = [](const QString &) {
        return "X:#" + prefix + "1";
    };
    const LinkIndex plain = readWhole(text, none);
    const LinkIndex named = readWhole(text, everything);
    QVERIFY(linksOf(plain) != linksOf(named));
    QVERIFY(!plain.NamesAsked().isEmpty());
    const QSet<QString> asked = plain.NamesAsked();
    const LinkAtCaret::NameLookup onlyAsked = [&](const QString &name) {
        return asked.contains(name) ? everything(name) : name;
    };
    QCOMPARE(linksOf(readWhole(text, onlyAsked)), linksOf(named));
}

QTEST_GUILESS_MAIN(TestLinkIndex)
#include "tst_linkindex.moc"
