#pragma once

#include "storage/treefile.h"

#include <QAbstractItemModel>

#include <memory>
#include <vector>

// The navigation tree: every node holds the node text that is saved (the raw tree)
// and the caption that is shown, so the raw and the shown tree stay node for node in
// step by construction. Nodes are also addressed by their absolute index: 0 for the
// first top-level node, then each node followed by its descendants.
class ContentModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role {
        NodeTextRole = Qt::UserRole + 1, // the raw node text; Display/Edit give the caption
    };

    // Where a moved or added node goes relative to its destination.
    enum class AttachMode {
        Add = 0,      // after the destination's last sibling (no destination: last root)
        AddChild = 2, // as the destination's last child
        Insert = 4,   // directly before the destination
    };

    explicit ContentModel(QObject *parent = nullptr);
    ~ContentModel() override;

    // Replaces all nodes; every caption is the one decoded from its node text.
    void setNodes(const QList<TreeFile::Node> &nodes);
    // The raw tree in file order, for saving.
    QList<TreeFile::Node> nodes() const;

    int nodeCount() const;
    QModelIndex indexAt(int absoluteIndex) const;
    int absoluteIndex(const QModelIndex &index) const; // -1 for an invalid index

    QString nodeText(const QModelIndex &index) const;
    void setNodeText(const QModelIndex &index, const QString &text);
    QString caption(const QModelIndex &index) const;
    void setCaption(const QModelIndex &index, const QString &caption);

    // The node text of the first node, in absolute-index order, whose caption equals
    // `name` with each character lower-cased; the name itself when none does.
    QString FindNameInCnt(const QString &name) const;

    // Adds a node as the last child of `parent`, or as the first root when `parent` is
    // invalid. Returns its index.
    QModelIndex addNode(const QModelIndex &parent, const QString &nodeText,
                        const QString &caption);
    // Inserts a node as child `row` of `parent` (a root node when `parent` is invalid);
    // a row out of range is taken as the nearest end. Returns its index.
    QModelIndex insertNode(const QModelIndex &parent, int row, const QString &nodeText,
                           const QString &caption);
    // Removes the node with its descendants.
    void removeNode(const QModelIndex &index);
    // Moves the node with its subtree. A destination inside the node's own subtree,
    // or the node itself, changes nothing and gives false.
    bool moveNode(const QModelIndex &index, const QModelIndex &destination, AttachMode mode);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;

private:
    struct Node;

    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const Node *node) const;
    Node *childrenHolder(const QModelIndex &parent) const;

    std::unique_ptr<Node> m_root;
};

// The caption shown for a new node: the characters a caption cannot hold and the web
// words become hard spaces, leading hard spaces are dropped.
QString CleanCaption(QStringView caption);
