/*
 * Drives a ContentTree with clicks, keys, drops and direct calls, then checks the model, the view
 * and the editor. Before each test or data row, init builds all four objects anew and loads the
 * nodes of sample(); cleanup deletes them. The tree reports outwards through hooks, and those for
 * followed links, messages and changes record into members, so a test acts first and reads the
 * records afterwards. Nodes are named by absolute index, which is their place in the flat list
 * from top to bottom, whatever their depth.
 */
#include "tree/ui/contenttree.h"
#include "tree/ui/contenttreeview.h"
#include "storage/ui/editortext.h"

#include <QPlainTextEdit>
#include <QTest>

using TreeFile::Node;

namespace {
const QString nb(QChar(0x00A0));
// Stands before the section number in an address, as in prefix + "2.1". Its three spaces are hard
// ones; plain spaces in their place would give a different anchor.
const QString prefix = QStringLiteral(u"\u00A7\u00A0\u00A0\u00A0");

QString nbsp(int n)
{
    return QString(n, QChar(0x00A0));
}

// 0 O programe        §0
// 1   Obsah           §1
// 2   F               (grouping: bare prefix)
// 3     Adresár       tDir
// 4     Prázdny       tEmpty
// 5 Poznámky          §2
// 6   Kontakty        §2.1
// 7   Nula jedna      §0.1
QList<Node> sample()
{
    // The first value is the level: a node belongs to the nearest earlier node of a smaller level,
    // so nodes 3 and 4 lie under node 2. Long texts with image and type fields are mixed with
    // short ones. The tests use these positions as numbers, so a node added here shifts them.
    return {{0, "O" + nb + "programe|iEmpty|tDefault:#" + prefix + "0:>"},
            {1, "Obsah:#" + prefix + "1"},
            {1, "F:#" + prefix},
            {2, "Adresár|tDir:/tmp"},
            {2, "Prázdny|tEmpty:"},
            {0, "Poznámky|iEmpty|tDefault:#" + prefix + "2:>"},
            {1, "Kontakty:#" + prefix + "2.1"},
            {1, "Nula jedna:#" + prefix + "0.1"}};
}
} // namespace

class TestContentTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void deleteRefusals_data();
    void deleteRefusals();
    void deleteSelectsNodeAbove();
    void followsSelectedNode();
    void keysFollow();
    void ctrlClickWritesLink_data();
    void ctrlClickWritesLink();
    void drops_data();
    void drops();
    void addToContent();
    void renameRewritesNodeText();

private:
    QPoint pointOnCaption(int absoluteIndex) const;
    QPoint pointRightOfCaption(int absoluteIndex) const;
    QStringList captions() const;
    void selectNode(int absoluteIndex);

    // The test owns these four objects; each is created in init and deleted in cleanup, so none
    // carries over to the next data row.
    ContentModel *m_model = nullptr;
    ContentTreeView *m_view = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    ContentTree *m_tree = nullptr;
    QStringList m_messages;
    QStringList m_followed;
    QList<bool> m_mayRunCode; // for each followed node: whether it may run a program
    bool m_modified = false;
};

void TestContentTree::init()
{
    // One test object serves all tests and rows, so what the previous one recorded has to be
    // emptied here.
    m_messages.clear();
    m_followed.clear();
    m_mayRunCode.clear();
    m_modified = false;
    m_model = new ContentModel;
    m_view = new ContentTreeView;
    m_editor = new QPlainTextEdit;
    ContentTree::Hooks hooks;
    hooks.linkRun = [this](const QString &text, bool mayRunCode) {
        m_followed << text;
        m_mayRunCode << mayRunCode;
    };
    hooks.showMessage = [this](const QString &message) { m_messages << message; };
    hooks.setModified = [this] { m_modified = true; };
    // No test checks calls to these last two hooks, so one gives an empty text and the other does
    // nothing.
    hooks.currentSectionText = [] { return QString(); };
    hooks.setCurrentLink = [](const TLink &) {};
    m_tree = new ContentTree(m_model, m_view, m_editor, hooks);
    m_tree->loadNodes(sample());
    m_view->resize(400, 400);
    // visualRect is empty for a row inside a closed branch, and the mouse points are taken from
    // it, so the whole tree must be open before a test clicks.
    m_view->expandAll();
    m_view->show();
    // If the window never appears, init ends here as failed and Qt Test does not run the test
    // body.
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
    selectNode(0);
}

void TestContentTree::cleanup()
{
    // The tree works through plain pointers to the other three objects, so it is deleted first,
    // while they still exist.
    delete m_tree;
    delete m_view;
    delete m_editor;
    delete m_model;
}

// Gives a point six pixels inside the caption on the middle line of its row, in viewport
// coordinates. The row must be visible, or the rectangle is empty and the point meaningless.
QPoint TestContentTree::pointOnCaption(int absoluteIndex) const
{
    const QRect rect = m_view->visualRect(m_model->indexAt(absoluteIndex));
    return {rect.left() + 6, rect.center().y()};
}

// Same row, but four pixels from the right edge of the viewport. The captions are short enough to
// leave that place free, which the drop tests need to tell "on the caption" from "beside it".
QPoint TestContentTree::pointRightOfCaption(int absoluteIndex) const
{
    const QRect rect = m_view->visualRect(m_model->indexAt(absoluteIndex));
    return {m_view->viewport()->width() - 4, rect.center().y()};
}

// Folds depth, order and caption into one list, so a single comparison checks the whole shape:
// Adresár at level 2 gives "--Adresár". Captions are decoded from the stored node texts, not taken
// from what the view shows.
QStringList TestContentTree::captions() const
{
    QStringList result;
    for (const Node &node : m_model->nodes())
        result << QString(node.level, '-') + LinkCodec::ParseLink(node.text).Caption;
    return result;
}

// Selects through the view without a click or key. keysFollow relies on this following nothing,
// since its list of followed nodes must still be empty afterwards.
void TestContentTree::selectNode(int absoluteIndex)
{
    m_view->setCurrentIndex(m_model->indexAt(absoluteIndex));
}

void TestContentTree::deleteRefusals_data()
{
    QTest::addColumn<QList<Node>>("nodes");
    QTest::addColumn<int>("node");
    QTest::addColumn<QString>("message");

    // Node 0 is also the first node and leads to section 0, yet the message about children is
    // expected, so that check comes before the other two.
    QTest::newRow("first node with children") << sample() << 0 << ContentTree::HasChildrenMessage;
    QTest::newRow("inner node with children") << sample() << 2 << ContentTree::HasChildrenMessage;
    const QList<Node> flat{{0, "a:#" + prefix + "9"}, {0, "b"}};
    QTest::newRow("first node without children") << flat << 0 << ContentTree::FirstNodeMessage;
    // Node 1 is neither first nor a parent, so only its section number 0 can be the reason for
    // refusing.
    const QList<Node> zeroSecond{{0, "a"}, {0, "z:#" + prefix + "0"}};
    QTest::newRow("section 0") << zeroSecond << 1 << ContentTree::ProtectedMessage;
}

void TestContentTree::deleteRefusals()
{
    QFETCH(QList<Node>, nodes);
    QFETCH(int, node);
    QFETCH(QString, message);

    m_tree->loadNodes(nodes);
    const QStringList before = captions();
    selectNode(node);
    m_tree->sbDelItemClick();
    // Comparing with a one-item list also proves that a refusal shows one message and not several.
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(captions(), before);
    QCOMPARE(m_tree->ContentCount, nodes.size());
}

void TestContentTree::deleteSelectsNodeAbove()
{
    // Section 0.1 is not protected; the node above it is Kontakty.
    selectNode(7);
    m_tree->sbDelItemClick();
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_tree->ContentCount, 7);
    QCOMPARE(m_view->currentIndex(), m_model->indexAt(6));

    // The only child: its parent is the node directly above.
    m_tree->loadNodes({{0, "a"}, {0, "b"}, {1, "c"}});
    selectNode(2);
    m_tree->sbDelItemClick();
    QCOMPARE(captions(), QStringList({"a", "b"}));
    QCOMPARE(m_view->currentIndex(), m_model->indexAt(1));
    QCOMPARE(m_tree->ContentCount, 2);
}

void TestContentTree::followsSelectedNode()
{
    m_editor->setPlainText("x\ny");
    // The caret goes to the end, position 3, so that position 0 after the click can only come from
    // following the node.
    m_editor->moveCursor(QTextCursor::End);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOnCaption(6));
    // The hook gets the stored node text, address included, and not just the caption.
    QCOMPARE(m_followed, QStringList{sample()[6].text});
    QCOMPARE(m_mayRunCode, QList<bool>{true}); // a click chooses the node
    QCOMPARE(m_editor->textCursor().position(), 0);
    QCOMPARE(m_tree->LastRunNode, 6);

    // A grouping node is selected but not followed.
    m_followed.clear();
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, pointOnCaption(2));
    QVERIFY(m_followed.isEmpty());
    // LastRunNode moves to the grouping node although nothing was followed, so it tracks the
    // selection here and not the last link run.
    QCOMPARE(m_tree->LastRunNode, 2);
}

void TestContentTree::keysFollow()
{
    m_view->setFocus();
    selectNode(1);
    QTest::keyClick(m_view, Qt::Key_Down);
    QVERIFY(m_followed.isEmpty()); // a grouping node is not followed
    QCOMPARE(m_tree->LastRunNode, 2);
    QTest::keyClick(m_view, Qt::Key_Up);
    QCOMPARE(m_followed, QStringList{sample()[1].text});
    QCOMPARE(m_mayRunCode, QList<bool>{false}); // a move by keys runs no program
    QTest::keyClick(m_view, Qt::Key_Left);
    // The list still holds only the entry from Key_Up, so Left has followed nothing more.
    QCOMPARE(m_followed.size(), 1);

    // Enter opens and closes one level.
    selectNode(5);
    QVERIFY(m_view->isExpanded(m_model->indexAt(5)));
    QTest::keyClick(m_view, Qt::Key_Return);
    QVERIFY(!m_view->isExpanded(m_model->indexAt(5)));
    QTest::keyClick(m_view, Qt::Key_Return);
    QVERIFY(m_view->isExpanded(m_model->indexAt(5)));

    // Keypad minus deletes.
    selectNode(7);
    QTest::keyClick(m_view, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(m_model->nodeCount(), 7);
}

void TestContentTree::ctrlClickWritesLink_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");

    // The editor holds "abc\ndef" with the caret after "de".
    QTest::newRow("Ctrl") << int(Qt::ControlModifier)
                          << ("abc\n " + nbsp(4) + ":#" + nbsp(4) + "2.1\ndef") << 21;
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier)
                                << ("abc\n  Kontakty" + QString(30, '.') + ":#2.1\ndef") << 52;
    QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier)
                              << ("abc\n" + nbsp(3) + "2.1" + nbsp(4) + " Kontakty\ndef") << 26;
    // With all three keys the link goes in at the caret itself, followed by a comma and a space.
    // That is 7 characters, so the caret moves from 6 to 13.
    QTest::newRow("Ctrl+Shift+Alt")
        << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)
        << "abc\nde:#2.1, f" << 13;
}

void TestContentTree::ctrlClickWritesLink()
{
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, caret);

    m_editor->setPlainText("abc\ndef");
    QTextCursor cursor = m_editor->textCursor();
    // Position 6 counts "abc", the line break and "de".
    cursor.setPosition(6);
    m_editor->setTextCursor(cursor);
    selectNode(1);
    // Both the current node and LastRunNode are 1 before the click on node 6. Afterwards node 1
    // must be current, so writing a link does not move the selection.
    m_tree->LastRunNode = 1;

    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
                      pointOnCaption(6));
    // QTextDocument::toPlainText turns hard spaces into plain ones, which would break the
    // comparison with the expected texts, so DocumentText is used.
    QCOMPARE(DocumentText(m_editor->document()), text);
    QCOMPARE(m_editor->textCursor().position(), caret);
    QCOMPARE(m_view->currentIndex(), m_model->indexAt(1));
    QVERIFY(m_followed.isEmpty());
}

void TestContentTree::drops_data()
{
    QTest::addColumn<int>("dragged");
    QTest::addColumn<int>("target"); // -1: empty space below the last row
    QTest::addColumn<bool>("onCaption");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("after");

    const QStringList unchanged = {"O" + nb + "programe", "-Obsah", "-F", "--Adresár", "--Prázdny",
                                   "Poznámky", "-Kontakty", "-Nula jedna"};
    QTest::newRow("on itself") << 1 << 1 << true << false << unchanged;
    QTest::newRow("on tEmpty") << 1 << 4 << true << false << unchanged;
    // Accepting a drag does not promise a move: in this row and the next the drop is accepted but
    // the tree stays as it was.
    QTest::newRow("tDir dragged") << 3 << 6 << true << true << unchanged;
    QTest::newRow("into own descendant") << 0 << 1 << true << true << unchanged;
    QTest::newRow("on caption: last child")
        << 1 << 6 << true << true
        << QStringList{"O" + nb + "programe", "-F", "--Adresár", "--Prázdny", "Poznámky", "-Kontakty",
                       "--Obsah", "-Nula jedna"};
    QTest::newRow("right of caption: before")
        << 7 << 1 << false << true
        << QStringList{"O" + nb + "programe", "-Nula jedna", "-Obsah", "-F", "--Adresár", "--Prázdny",
                       "Poznámky", "-Kontakty"};
    // A node takes its branch along. F goes from level 1 to level 0, so its children go from level
    // 2 to level 1.
    QTest::newRow("below the last node")
        << 2 << -1 << false << true
        << QStringList{"O" + nb + "programe", "-Obsah", "Poznámky", "-Kontakty", "-Nula jedna", "F",
                       "-Adresár", "-Prázdny"};
}

void TestContentTree::drops()
{
    QFETCH(int, dragged);
    QFETCH(int, target);
    QFETCH(bool, onCaption);
    QFETCH(bool, accepted);
    QFETCH(QStringList, after);

    selectNode(dragged);
    // Five pixels above the bottom edge, where the eight rows leave the 400 pixel high view empty.
    // More sample nodes could put a row there.
    QPoint point(20, m_view->viewport()->height() - 5);
    if (target >= 0)
        point = onCaption ? pointOnCaption(target) : pointRightOfCaption(target);
    QCOMPARE(m_tree->tvCntTextDragOver(true, point), accepted);
    // The drop is made even when the drag was refused, so the drop handler has to refuse by itself
    // in those rows.
    m_tree->tvCntTextDragDrop(point);
    QCOMPARE(captions(), after);
    QCOMPARE(m_tree->ContentCount, m_model->nodeCount());

    // A drag from anywhere else is never accepted.
    QVERIFY(!m_tree->tvCntTextDragOver(false, pointOnCaption(0)));
}

void TestContentTree::addToContent()
{
    // Mode 2: last child of the selected node, which stays selected.
    selectNode(5);
    m_tree->AddToContent("Nové: http", "Nové:#" + prefix + "2.2", ContentModel::AttachMode::AddChild);
    QCOMPARE(m_tree->ContentCount, 9);
    QCOMPARE(m_view->currentIndex(), m_model->indexAt(5));
    const QModelIndex added = m_model->indexAt(8);
    // The shown caption is shortened from "Nové: http" to "Nové" and three hard spaces, while the
    // node text is stored as given.
    QCOMPARE(m_model->caption(added), "Nové" + nbsp(3));
    QCOMPARE(m_model->nodeText(added), "Nové:#" + prefix + "2.2");

    // Mode 4: directly before the selected node, and selected.
    selectNode(6);
    m_tree->AddToContent("Pred", "Pred:#" + prefix + "2.0", ContentModel::AttachMode::Insert);
    QCOMPARE(m_model->caption(m_model->indexAt(6)), QStringLiteral("Pred"));
    QCOMPARE(m_view->currentIndex(), m_model->indexAt(6));
    QCOMPARE(m_model->caption(m_model->indexAt(7)), QStringLiteral("Kontakty"));
}

void TestContentTree::renameRewritesNodeText()
{
    const QModelIndex node = m_model->indexAt(6);
    m_model->setCaption(node, "Adresy: osobné");
    // The caption is set in the model first, as an editor would leave it, and this call then
    // writes it into the node text: the colon becomes "#3A", missing fields are filled in and the
    // address is kept.
    m_tree->tvCntTextEditingEnd(node);
    QCOMPARE(m_model->nodeText(node),
             "Adresy#3A osobné|iEmpty|tDefault:#" + prefix + "2.1:>");
    QVERIFY(m_modified);
    QVERIFY(!m_view->captionsEditable());

    // A cleared caption keeps the stored one; the shown node stays empty.
    m_model->setCaption(node, QString());
    m_tree->tvCntTextEditingEnd(node);
    QCOMPARE(LinkCodec::ParseLink(m_model->nodeText(node)).Caption, QStringLiteral("Adresy: osobné"));
    QCOMPARE(m_model->caption(node), QString());

    // A "|" splits the caption at the next decoding.
    m_model->setCaption(node, "a|b");
    m_tree->tvCntTextEditingEnd(node);
    m_tree->loadNodes(m_model->nodes());
    // The index is looked up anew, because loadNodes has replaced the nodes that the earlier index
    // pointed to.
    QCOMPARE(m_model->caption(m_model->indexAt(6)), QStringLiteral("a"));

    // Only a press with Alt and without Ctrl makes captions editable.
    m_tree->tvCntTextMouseDown(Qt::LeftButton, Qt::AltModifier);
    QVERIFY(m_view->captionsEditable());
    m_tree->tvCntTextMouseDown(Qt::LeftButton, Qt::AltModifier | Qt::ControlModifier);
    QVERIFY(!m_view->captionsEditable());
}

// Widgets need a QApplication, which this macro creates. The .moc file below it holds the
// meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestContentTree)
#include "tst_contenttree.moc"
