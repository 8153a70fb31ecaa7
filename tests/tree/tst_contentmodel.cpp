/*
 * Checks a tree model that is loaded from a flat list of nodes, each with a level and a text, and
 * that can give such a list back. Nodes are addressed by absolute index, their place in the list
 * from top to bottom, which indexAt() and absoluteIndex() translate to and from model indexes.
 * Tests load the small sample tree, change it, and compare captions, levels and the kept counts
 * with what the change should leave. Cleaning of captions and the search for a node by name are
 * checked from tables.
 */
#include "tree/contentmodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using TreeFile::Node;
using Mode = ContentModel::AttachMode;

namespace {
const QString nb(QChar(0x00A0));
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

// a
//   b
//     c
//   d
// e
//   f
QList<Node> sample()
{
    // The levels 0, 1, 2, 1, 0, 1 make the tree drawn above, with absolute indexes 0 to 5. The
    // first two texts carry more than a caption, so a test can tell the caption from the raw text.
    return {{0, "a:#" + prefix + "1"}, {1, "b|iEmpty|tDefault:#x:>"}, {2, "c"}, {1, "d"},
            {0, "e"}, {1, "f"}};
}

// Reads captions through indexAt(), so a wrong subtree count shows up as a wrong order too.
QStringList captionsInOrder(const ContentModel &model)
{
    QStringList result;
    for (int i = 0; i < model.nodeCount(); ++i)
        result << model.caption(model.indexAt(i));
    return result;
}

// The counts kept for each subtree agree with the nodes as they stand: as many as a
// walk finds, and every absolute index leads to the node that has it.
bool countsAgree(const ContentModel &model)
{
    if (model.nodeCount() != model.nodes().size())
        return false;
    for (int i = 0; i < model.nodeCount(); ++i) {
        if (model.absoluteIndex(model.indexAt(i)) != i)
            return false;
    }
    // One place past the last node must give an invalid index, or the counts claim more nodes than
    // there are.
    return !model.indexAt(model.nodeCount()).isValid();
}

} // namespace

class TestContentModel : public QObject
{
    Q_OBJECT

private slots:
    void loadKeepsNodesAndDecodesCaptions();
    void absoluteIndicesMatchOrder();
    void addAndRemove();
    void move_data();
    void move();
    void passesModelTester();
    void cleanCaption_data();
    void cleanCaption();
    void findNameInCnt_data();
    void findNameInCnt();
};

void TestContentModel::loadKeepsNodesAndDecodesCaptions()
{
    ContentModel model;
    model.setNodes(sample());
    QCOMPARE(model.nodeCount(), 6);
    QCOMPARE(captionsInOrder(model), QStringList({"a", "b", "c", "d", "e", "f"}));
    const QList<Node> back = model.nodes();
    // Checked before the loop, because the loop indexes the sample with the positions of this
    // list.
    QCOMPARE(back.size(), 6);
    for (int i = 0; i < back.size(); ++i) {
        QCOMPARE(back[i].level, sample()[i].level);
        QCOMPARE(back[i].text, sample()[i].text);
    }
    // The raw text with its icon and topic parts stays reachable through its own role, while
    // caption() gives only "b".
    QCOMPARE(model.data(model.indexAt(1), ContentModel::NodeTextRole).toString(),
             QStringLiteral("b|iEmpty|tDefault:#x:>"));
}

void TestContentModel::absoluteIndicesMatchOrder()
{
    ContentModel model;
    model.setNodes(sample());
    for (int i = 0; i < model.nodeCount(); ++i)
        QCOMPARE(model.absoluteIndex(model.indexAt(i)), i);
    QVERIFY(!model.indexAt(6).isValid());
    QVERIFY(!model.indexAt(-1).isValid());
    QCOMPARE(model.absoluteIndex({}), -1);
    // Only direct children are rows: "b" and "d", but not "c", which lies under "b".
    QCOMPARE(model.rowCount(model.indexAt(0)), 2);
}

void TestContentModel::addAndRemove()
{
    ContentModel model;
    model.setNodes(sample());
    // Under a node: its last child. Without a parent: the first root.
    const QModelIndex child = model.addNode(model.indexAt(0), "n1", "n1");
    // The subtree of "a" takes the indexes 0 to 3, so its new last child gets 4 and "e" moves on
    // to 5.
    QCOMPARE(model.absoluteIndex(child), 4);
    const QModelIndex root = model.addNode({}, "n2", "n2");
    // The new root moves all other nodes on by one, so absolute indexes taken earlier no longer
    // fit; "b" is now at 2.
    QCOMPARE(model.absoluteIndex(root), 0);
    QCOMPARE(captionsInOrder(model), QStringList({"n2", "a", "b", "c", "d", "n1", "e", "f"}));
    QVERIFY(countsAgree(model));

    model.removeNode(model.indexAt(2)); // b with its child c
    QCOMPARE(captionsInOrder(model), QStringList({"n2", "a", "d", "n1", "e", "f"}));
    QVERIFY(countsAgree(model));
}

void TestContentModel::move_data()
{
    // Both numbers are absolute indexes before the move. The levels column holds one digit for
    // each node, in the order after the move.
    QTest::addColumn<int>("moved");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("levels");

    const QStringList unchanged{"a", "b", "c", "d", "e", "f"};
    QTest::newRow("as last child") << 3 << 4 << int(Mode::AddChild) << true
                                   << QStringList{"a", "b", "c", "e", "f", "d"} << "012011";
    // Insert puts the node right before the destination and on its level: "f" leaves "e" and
    // becomes the first child of "a".
    QTest::newRow("before a node") << 5 << 1 << int(Mode::Insert) << true
                                   << QStringList{"a", "f", "b", "c", "d", "e"} << "011210";
    // The index -1 gives an invalid destination, which means the top level. "b" goes to the end
    // there and takes "c" along, both one level higher than before.
    QTest::newRow("subtree to the end") << 1 << -1 << int(Mode::Add) << true
                                        << QStringList{"a", "d", "e", "f", "b", "c"} << "010101";
    // With Add the destination only names the group of siblings: "b" goes behind the last of them,
    // here "d", and stays under "a".
    QTest::newRow("after last sibling") << 1 << 3 << int(Mode::Add) << true
                                        << QStringList{"a", "d", "b", "c", "e", "f"} << "011201";
    // A node cannot go below itself, since its subtree would lose its link to the root. The move
    // returns false and leaves the tree as it was.
    QTest::newRow("into own descendant") << 0 << 2 << int(Mode::AddChild) << false << unchanged
                                         << "012101";
    QTest::newRow("onto itself") << 1 << 1 << int(Mode::AddChild) << false << unchanged
                                 << "012101";
    // "b" already stands right before "d", so nothing changes, yet the move counts as done and
    // returns true.
    QTest::newRow("before next sibling") << 1 << 3 << int(Mode::Insert) << true << unchanged
                                         << "012101";
}

void TestContentModel::move()
{
    QFETCH(int, moved);
    QFETCH(int, destination);
    QFETCH(int, mode);
    QFETCH(bool, done);
    QFETCH(QStringList, order);
    QFETCH(QString, levels);

    ContentModel model;
    model.setNodes(sample());
    // Both indexes are looked up before the move begins, so they refer to the old order.
    QCOMPARE(model.moveNode(model.indexAt(moved), model.indexAt(destination), Mode(mode)), done);
    QCOMPARE(captionsInOrder(model), order);
    QString actualLevels;
    for (const Node &node : model.nodes())
        actualLevels += QString::number(node.level);
    QCOMPARE(actualLevels, levels);
    QVERIFY(countsAgree(model));
}

void TestContentModel::passesModelTester()
{
    ContentModel model;
    // Attached while the model is still empty, so it follows the signals of all the changes below.
    // Declared after the model, it is also destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNodes(sample());
    model.addNode(model.indexAt(2), "x", "x");
    // With "x" added under "c" the order is a, b, c, x, d, e, f, so this moves "b" and its subtree
    // under "e", giving a, d, e, f, b, c, x.
    model.moveNode(model.indexAt(1), model.indexAt(5), Mode::AddChild);
    // Index 4 is "b" again; it goes to the end of the top level. The order stays the same and only
    // the levels change.
    model.moveNode(model.indexAt(4), {}, Mode::Add);
    // Takes "x" from the deepest level to the front of the roots, so it is the node renamed and
    // removed below.
    model.moveNode(model.indexAt(6), model.indexAt(0), Mode::Insert);
    model.setData(model.indexAt(0), "renamed");
    QCOMPARE(model.caption(model.indexAt(0)), QStringLiteral("renamed"));
    model.removeNode(model.indexAt(0));
    model.setNodes({});
    QCOMPARE(model.nodeCount(), 0);
}

void TestContentModel::cleanCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("clean");

    // The colon, the space and the word "http" each turn into one no-break space, hence three.
    QTest::newRow("colon, space, scheme") << "Odkaz: http" << ("Odkaz" + nb + nb + nb);
    QTest::newRow("brackets and quotes") << QStringLiteral(u"a(b)[c]{d}<e>\u201Ef\u201C\"g|h")
                                         << ("a" + nb + "b" + nb + nb + "c" + nb + nb + "d" + nb
                                             + nb + "e" + nb + nb + "f" + nb + nb + "g" + nb + "h");
    // Separators at the start are dropped, while those at the end stay as no-break spaces, one for
    // each.
    QTest::newRow("leading removed, trailing kept") << " (x) " << ("x" + nb + nb);
    // "www", "WWW" and "http" are replaced, but "Http" is kept. The expected text is written with
    // the space for the first "www", and mid(1) takes it off again because leading ones are
    // dropped.
    QTest::newRow("web words exact case") << "wwwHttpWWWhttp" << (nb + "Http" + nb + nb).mid(1);
    QTest::newRow("only separators") << " : " << "";
}

void TestContentModel::cleanCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, clean);
    QCOMPARE(CleanCaption(caption), clean);
}

void TestContentModel::findNameInCnt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");

    QTest::newRow("ignoring case, raw node text") << "OBSAH" << u"Obsah|iEmpty|tTopic:#x:>"_qs;
    // Two nodes match when case is ignored, at 1 and 3; the one higher up in the tree wins.
    QTest::newRow("first in absolute order") << u"kontakty"_qs << "Kontakty:#1";
    QTest::newRow("deep node") << u"ŠTART"_qs << u"Štart:#3"_qs;
    // A name that is not found comes back unchanged, so the caller cannot tell a miss from a node
    // whose text equals the name.
    QTest::newRow("no match gives the name") << "Manual" << "Manual";
    // The whole caption has to match, not just its beginning.
    QTest::newRow("prefix is no match") << "Obs" << "Obs";
    QTest::newRow("empty name") << "" << "";
}

void TestContentModel::findNameInCnt()
{
    QFETCH(QString, name);
    QFETCH(QString, result);
    ContentModel model;
    model.setNodes({{0, u"Obsah|iEmpty|tTopic:#x:>"_qs},
                    {1, "Kontakty:#1"},
                    {2, u"Štart:#3"_qs},
                    {0, "KONTAKTY:#2"}});
    QCOMPARE(model.FindNameInCnt(name), result);
}

QTEST_GUILESS_MAIN(TestContentModel)
#include "tst_contentmodel.moc"
