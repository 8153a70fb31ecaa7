// The navigation tree with 20,000 nodes: loading, expanding everything and a drop,
// each beside the same work done by Qt's stock item model under a plain tree view.
#include "benchharness.h"
#include "notebookgenerator.h"

#include "app/panels/treecolumn.h"
#include "storage/treefile.h"
#include "tree/contentmodel.h"
#include "tree/ui/contenttreeview.h"
#include "tree/link.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

constexpr int NodeCount = 20000;
constexpr int Runs = 5;

// The floor: the same captions and nesting in a QStandardItemModel.
void fillStandardModel(QStandardItemModel &model, const QList<TreeFile::Node> &nodes,
                       const QStringList &captions)
{
    model.clear();
    std::vector<QStandardItem *> path{model.invisibleRootItem()};
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        path.resize(size_t(nodes[i].level) + 1);
        auto *item = new QStandardItem(captions[i]);
        path.back()->appendRow(item);
        path.push_back(item);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const TreeFile::ReadResult read = TreeFile::ParseTree(NotebookGenerator::tree(NodeCount, 7));
    const QList<TreeFile::Node> &nodes = read.nodes;
    QStringList captions;
    for (const TreeFile::Node &node : nodes)
        captions << LinkCodec::ParseLink(node.text).Caption;
    std::printf("tree of %lld nodes\n", qlonglong(nodes.size()));

    // The window's own tree column: its view with the window's look, over the model.
    TreeColumn column;
    ContentModel &content = *column.tvCntData();
    ContentTreeView &contentView = *column.tvCntText();
    contentView.setModel(&content);
    column.resize(200, 600);
    column.show();

    QStandardItemModel standard;
    QTreeView standardView;
    standardView.setUniformRowHeights(true);
    standardView.setModel(&standard);
    standardView.resize(200, 600);
    standardView.show();

    const double load = bench::fastestMs(Runs, [&] {
        content.setNodes(nodes);
        QCoreApplication::processEvents();
    });
    const double loadFloor = bench::fastestMs(Runs, [&] {
        fillStandardModel(standard, nodes, captions);
        QCoreApplication::processEvents();
    });
    bench::report("load 20k nodes (decode captions)", load, "QStandardItemModel, same captions",
                  loadFloor);

    const double expand = bench::fastestMs(Runs, [&] {
        contentView.collapseAll();
        contentView.expandAll();
        contentView.viewport()->repaint();
    });
    const double expandFloor = bench::fastestMs(Runs, [&] {
        standardView.collapseAll();
        standardView.expandAll();
        standardView.viewport()->repaint();
    });
    bench::report("expand all, 20k nodes", expand, "QStandardItemModel expand all", expandFloor);

    // A drop: the first top-level subtree goes to the end of the top level, with the
    // whole tree expanded in the view.
    const double drop = bench::fastestMs(Runs, [&] {
        content.moveNode(content.index(0, 0), {}, ContentModel::AttachMode::Add);
        contentView.viewport()->repaint();
    });
    const double dropFloor = bench::fastestMs(Runs, [&] {
        QStandardItem *root = standard.invisibleRootItem();
        root->appendRow(root->takeRow(0));
        standardView.viewport()->repaint();
    });
    bench::report("drop a subtree at the end, expanded", drop, "QStandardItemModel take+append",
                  dropFloor);

    const double index = bench::fastestMs(Runs, [&] {
        bench::keep(content.absoluteIndex(content.indexAt(NodeCount - 1)));
    });
    std::printf("%-44s %10.3f ms\n", "absolute index of the last node, both ways", index);
    return 0;
}
