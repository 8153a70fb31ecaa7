#include "navigation/findsearcher.h"
#include "navigation/linkchecksearcher.h"
#include "navigation/linksheresearcher.h"
#include "navigation/quickjumpsearcher.h"
#include "navigation/resultsindex.h"
#include "navigation/resultsmodel.h"
#include "storage/treefile.h"
#include "tree/contentmodel.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

const QString nbsp = QStringLiteral(u"\u00A0");
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// Links of every kind to section 2.1, and one broken link of each kind: a section
// address and a file in the text, a section address and a file in the tree.
QString notebookText()
{
    return "\n" + prefix + "0 O programe\nO programe.\nPozri Kontakty.\n\n"
           + prefix + "1 Obsah\n  Kontakty....:#2.1\n  Chýba....:#9.9\n  - :chyba.txt\n"
           "  - :ReadMe.txt\n  Web http://example.sk\n\n"
           + prefix + "2 Poznámky\nMoje poznámky, kontakt.\n" + nbsp + nbsp + nbsp + "2.1"
           + nbsp + nbsp + "Kontakty\n\n"
           + prefix + "2.1 Kontakty\nJano\n\n"
           + prefix + "F1 Manuál\nPomoc.\n";
}

QString notebookTree()
{
    return "O programe:#" + prefix + "0\n"
           "\tObsah:#" + prefix + "1\n"
           "\tManuál:#" + prefix + "F1\n"
           "Poznámky:#" + prefix + "2\n"
           "\tKontakty:#" + prefix + "2.1\n"
           "\tZlý:#" + prefix + "7\n"
           "\tSúbor:nie.txt\n";
}

// The notebook's text and tree with an index over them, told of every edit, and the
// four searchers on that index.
struct Notebook
{
    explicit Notebook(const QString &initial, const QString &directory = QDir::currentPath())
        : text(initial)
        , directory(directory)
    {
        tree.setNodes(
            TreeFile::ParseTree(QString(notebookTree()).replace("\n", "\r\n").toUtf8()).nodes);
        model.reset(text, {});
    }

    // Every section sign of the text in [from, to], as the editor's kept places give them.
    QList<qsizetype> signs(qsizetype from, qsizetype to) const
    {
        QList<qsizetype> found;
        for (qsizetype at = text.indexOf(u'\u00A7', from); at >= 0 && at <= to;
             at = text.indexOf(u'\u00A7', at + 1)) {
            found << at;
        }
        return found;
    }

    void edit(qsizetype position, qsizetype removed, const QString &added)
    {
        text.replace(position, removed, added);
        index.noteEdit({int(position), int(removed), int(added.size())});
    }

    // What a command reads first: the text set, the sections brought up to date, the
    // list reset over them.
    void prepare(bool hardSpaces = false)
    {
        index.setText(text, hardSpaces);
        index.updateSections();
        model.reset(index.text(), index.sections(),
                    [this](int node) { return tree.caption(tree.indexAt(node)); });
    }

    void find(const QString &query)
    {
        prepare();
        if (findSearcher.start(index.text(), query)) {
            while (!findSearcher.step(model)) {
            }
        }
    }

    void linksHere(const QString &caretAt, bool hardSpaces = false)
    {
        prepare(hardSpaces);
        if (linksHereSearcher.start(text.indexOf(caretAt), model)) {
            while (!linksHereSearcher.step(model)) {
            }
        }
    }

    void checkLinks(bool hardSpaces = false)
    {
        prepare(hardSpaces);
        checkSearcher.start(directory, model);
        while (!checkSearcher.step(model))
            QThread::msleep(1);
        checkSearcher.finish(model);
    }

    void quickJump(const QString &query)
    {
        prepare();
        index.updateRanking();
        quickJumpSearcher.rank(query, model);
    }

    QString rowText(int row) const
    {
        const ResultRow &result = model.row(row);
        if (result.kind == ResultRow::Kind::TreeItem)
            return "tree:" + model.data(model.index(row), ResultsModel::LineRole).toString();
        if (result.kind == ResultRow::Kind::Folded)
            return "folded:" + model.data(model.index(row), ResultsModel::SectionRole).toString();
        return text.mid(result.position, result.length);
    }

    QStringList rowNotes() const
    {
        QStringList notes;
        for (int row = 0; row < model.rowCount(); ++row)
            notes << rowText(row) + " " + model.row(row).note;
        return notes;
    }

    QStringList rows() const
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            const ResultRow &r = model.row(row);
            rows << QString("%1 %2 %3 %4 %5")
                        .arg(int(r.kind))
                        .arg(r.position)
                        .arg(r.length)
                        .arg(r.node)
                        .arg(r.note);
        }
        return rows;
    }

    QString text;
    QString directory;
    ContentModel tree;
    ResultsModel model;
    ResultsIndex index{tree, [this](qsizetype from, qsizetype to) { return signs(from, to); }};
    FindSearcher findSearcher;
    LinksHereSearcher linksHereSearcher{index};
    LinkCheckSearcher checkSearcher{index};
    QuickJumpSearcher quickJumpSearcher{index};
};

} // namespace

class TestResultsIndex : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findListsEveryMatch_data();
    void findListsEveryMatch();
    void linksHere();
    void linksHereAboveEverySection();
    void checkLinks();
    void quickJump();
    void sectionsFollowEdits();
    void treeChangeIsFollowed();
    void unknownEditReadsAgain();
    void keptFollowsRandomEdits();

private:
    void compareWithFresh(Notebook &kept, const QString &caretAt, bool hardSpaces);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

void TestResultsIndex::init()
{
    // Files named by links are looked for in a folder with a notebook's ReadMe.txt beside
    // it, as the window writes it.
    m_dir = std::make_unique<QTemporaryDir>();
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QFile readMe("ReadMe.txt");
    QVERIFY(readMe.open(QIODevice::WriteOnly));
    QVERIFY(readMe.write("text\r\n") > 0);
}

void TestResultsIndex::cleanup()
{
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void TestResultsIndex::findListsEveryMatch_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("upper case") << "KONTAKT";
    QTest::newRow("lower case") << "kontakt";
    QTest::newRow("beyond ASCII") << QString::fromUtf16(u"POZNÁMKY");
    QTest::newRow("absent") << "xyz";
}

void TestResultsIndex::findListsEveryMatch()
{
    // Every match, letter case ignored, in text order, with the count.
    QFETCH(QString, query);
    Notebook notebook(notebookText());
    notebook.find(query);
    QList<qsizetype> expected;
    for (qsizetype at = notebook.text.indexOf(query, 0, Qt::CaseInsensitive); at >= 0;
         at = notebook.text.indexOf(query, at + 1, Qt::CaseInsensitive)) {
        expected << at;
    }
    QCOMPARE(notebook.model.rowCount(), expected.size());
    for (int row = 0; row < notebook.model.rowCount(); ++row)
        QCOMPARE(notebook.model.row(row).position, expected[row]);
    QCOMPARE(notebook.findSearcher.found(), int(expected.size()));
}

void TestResultsIndex::linksHere()
{
    // The tree item, then the text in text order: a name link, a contents line and an
    // identifier link (its word, without the title the hard spaces set apart from it); the
    // section's own header line is not among them.
    Notebook notebook(notebookText());
    notebook.linksHere("Jano");
    QCOMPARE(notebook.rowNotes(), QStringList({"tree:Kontakty ", "Kontakty ",
                                               "Kontakty....:#2.1 ",
                                               nbsp + nbsp + nbsp + "2.1 "}));
    QCOMPARE(notebook.model.row(0).node, 4);
    QCOMPARE(notebook.linksHereSearcher.found(), 4);
    QCOMPARE(notebook.index.sections()[notebook.linksHereSearcher.target()].identifier,
             QStringLiteral("2.1"));
}

void TestResultsIndex::linksHereAboveEverySection()
{
    Notebook notebook(notebookText());
    notebook.linksHere(notebook.text.left(1));
    QCOMPARE(notebook.linksHereSearcher.target(), -1);
    QCOMPARE(notebook.model.rowCount(), 0);
}

void TestResultsIndex::checkLinks()
{
    // The broken links first, then one row that holds the unchecked ones folded.
    Notebook notebook(notebookText());
    notebook.checkLinks();
    QCOMPARE(notebook.rowNotes(),
             QStringList({"tree:Zlý sekcia neexistuje", "tree:Súbor súbor neexistuje",
                          "Chýba....:#9.9 sekcia neexistuje", ":chyba.txt súbor neexistuje",
                          u"folded:neoverené: 1 "_qs}));
    QCOMPARE(notebook.checkSearcher.broken(), 4);
    QCOMPARE(notebook.checkSearcher.found(), 5);
    QVERIFY(notebook.checkSearcher.linksKept());
    QVERIFY(notebook.index.checker().LinksKept());

    // The folded row opened in its place.
    notebook.model.unfold(4, notebook.checkSearcher.takeFolded());
    QCOMPARE(notebook.rowNotes().last(), u"http://example.sk neoverené"_qs);
    QVERIFY(notebook.checkSearcher.takeFolded().isEmpty());

    // Checked again with nothing edited: the kept links are judged whole, at once.
    notebook.checkLinks();
    QCOMPARE(notebook.rowNotes().size(), 5);
    QCOMPARE(notebook.checkSearcher.broken(), 4);
}

void TestResultsIndex::quickJump()
{
    // Every section while nothing is typed; then those the letters rank.
    Notebook notebook(notebookText());
    notebook.quickJump({});
    QCOMPARE(notebook.model.rowCount(), LinkScan::Sections(notebook.text).size());
    notebook.quickJump("kon");
    QCOMPARE(notebook.model.rowCount(), 1);
    notebook.quickJump("2");
    QCOMPARE(notebook.rowText(0), QString()); // a section row marks nothing
    QCOMPARE(notebook.model.data(notebook.model.index(0), ResultsModel::SectionRole).toString(),
             QString::fromUtf16(u"2  Poznámky"));
    QCOMPARE(notebook.quickJumpSearcher.found(), notebook.model.rowCount());
}

void TestResultsIndex::sectionsFollowEdits()
{
    // The section list is kept between commands and follows the edits made meanwhile:
    // a header typed, a header line broken and joined, a header removed.
    Notebook notebook(notebookText());
    const auto shown = [&] {
        notebook.quickJump({});
        QStringList rows;
        for (int row = 0; row < notebook.model.rowCount(); ++row) {
            rows << QString::number(notebook.model.row(row).position) + " "
                        + notebook.model.data(notebook.model.index(row),
                                              ResultsModel::SectionRole)
                              .toString();
        }
        return rows;
    };
    const auto expected = [&] {
        QStringList rows;
        for (const LinkScan::Section &section : LinkScan::Sections(notebook.text)) {
            rows << QString::number(section.position) + " " + section.identifier
                        + (section.title == section.identifier ? "" : "  " + section.title);
        }
        return rows;
    };
    QCOMPARE(shown(), expected());
    const int before = notebook.model.rowCount();
    const QString typed = prefix + QString::fromUtf16(u"2.2 Nové\n");
    notebook.edit(notebook.text.indexOf("Jano"), 0, typed);
    QCOMPARE(shown(), expected());
    QCOMPARE(notebook.model.rowCount(), before + 1);
    notebook.edit(notebook.text.indexOf("Pomoc.") - 1, 0, "ky");
    QCOMPARE(shown(), expected());
    const qsizetype header = notebook.text.indexOf(QString::fromUtf16(u"2 Poznámky"));
    notebook.edit(header, 0, "\n");
    QCOMPARE(shown(), expected());
    notebook.edit(header, 1, {});
    QCOMPARE(shown(), expected());
    QCOMPARE(notebook.model.rowCount(), before + 1);
    notebook.edit(notebook.text.indexOf(typed), typed.size(), {});
    QCOMPARE(shown(), expected());
    QCOMPARE(notebook.model.rowCount(), before);
}

void TestResultsIndex::treeChangeIsFollowed()
{
    // The tree's broken item deleted: it is no longer listed once the index is told.
    Notebook notebook(notebookText());
    notebook.checkLinks();
    QVERIFY(notebook.rowNotes().contains(QString::fromUtf16(u"tree:Zlý sekcia neexistuje")));
    notebook.tree.removeNode(notebook.tree.indexAt(5));
    notebook.index.noteTreeChange();
    notebook.checkLinks();
    QVERIFY(!notebook.rowNotes().join(u'|').contains(QString::fromUtf16(u"tree:Zlý")));
    QVERIFY(notebook.rowNotes().contains(QString::fromUtf16(u"tree:Súbor súbor neexistuje")));
}

void TestResultsIndex::unknownEditReadsAgain()
{
    // The whole text replaced by an edit of no known stretch: nothing kept is used.
    Notebook notebook(notebookText());
    notebook.checkLinks();
    notebook.linksHere("Jano");
    notebook.text = QString(notebookText()).replace(":#9.9", ":#2.1");
    notebook.index.noteEdit(NotebookEdit::Unknown());
    QVERIFY(!notebook.index.checker().LinksKept());
    compareWithFresh(notebook, "Jano", false);
    notebook.checkLinks();
    QVERIFY(!notebook.rowNotes().join(u'|').contains(":#9.9"));
}

void TestResultsIndex::compareWithFresh(Notebook &kept, const QString &caretAt,
                                        bool hardSpaces)
{
    // Both link commands on the kept index against an index that never read anything.
    Notebook fresh(kept.text);
    kept.checkLinks(hardSpaces);
    fresh.checkLinks(hardSpaces);
    QCOMPARE(kept.rows(), fresh.rows());
    QCOMPARE(kept.checkSearcher.broken(), fresh.checkSearcher.broken());
    QCOMPARE(kept.checkSearcher.found(), fresh.checkSearcher.found());
    const QString at = kept.text.contains(caretAt) ? caretAt : kept.text.left(1);
    kept.linksHere(at, hardSpaces);
    fresh.linksHere(at, hardSpaces);
    QCOMPARE(kept.rows(), fresh.rows());
    QCOMPARE(kept.linksHereSearcher.target(), fresh.linksHereSearcher.target());
    kept.quickJump({});
    fresh.quickJump({});
    QCOMPARE(kept.rows(), fresh.rows());
}

void TestResultsIndex::keptFollowsRandomEdits()
{
    // Random edits, each few followed by the commands: the same rows as an index that
    // never ran. Now and then the hard spaces are read in their shown form.
    Notebook notebook(notebookText());
    const QStringList pieces = {"a", "\n", ":#", ":#2.1", ":#9", prefix + "9 Nová\n",
                                "x.txt ", nbsp + nbsp + nbsp + "2.1" + nbsp + nbsp + "K",
                                "Kontakty....:#1\n", "(" + prefix + "7)", "Jano ", "#"};
    QRandomGenerator random(13);
    for (int round = 0; round < 40; ++round) {
        for (int edits = 1 + random.bounded(3); edits > 0; --edits) {
            const qsizetype length = notebook.text.size();
            const qsizetype from = random.bounded(int(length) + 1);
            const qsizetype removed = std::min(length - from, qsizetype(random.bounded(5)));
            const QString added =
                random.bounded(3) == 0 ? QString() : pieces[random.bounded(int(pieces.size()))];
            notebook.edit(from, removed, added);
        }
        compareWithFresh(notebook, random.bounded(2) ? "Jano" : "Kontakty",
                         random.bounded(8) == 0);
        if (QTest::currentTestFailed()) {
            qWarning() << notebook.text;
            return;
        }
    }
}

QTEST_GUILESS_MAIN(TestResultsIndex)
#include "tst_resultsindex.moc"
