/*
 * Keeps a tree of nodes under a hidden root and offers it to Qt views as a one-column item model.
 * Each model index carries a pointer to its node, so lookups go from index to node and back
 * without searching. Every node also stores its row and the size of its subtree, which lets a
 * position in depth-first order be turned into an index, and back, by adding up sizes. Inserting,
 * removing and moving must therefore correct rows and sizes between the matching begin and end
 * calls of the base class. CleanCaption stands apart and only works on text.
 */
#include "tree/contentmodel.h"

#include "text/notebooktext.h"
#include "text/textutils.h"
#include "tree/link.h"

#include <algorithm>

// A node is owned by its parent's `children`, while `parent` is a plain back pointer that is null
// only in the root. Nodes are allocated one by one so that their addresses survive growth of the
// vector; model indexes hold these addresses.
struct ContentModel::Node
{
    QString nodeText;
    QString caption;
    Node *parent = nullptr;
    int row = 0; // position among the parent's children, kept current
    int size = 1; // nodes in this subtree, itself included, kept current
    std::vector<std::unique_ptr<Node>> children;

    // Nodes in this subtree, itself included.
    int subtreeSize() const { return size; }

    // A subtree of `nodes` nodes came into this one (negative: went out of it).
    void grow(int nodes)
    {
        // The walk reaches the root because every ancestor counts the same nodes. Call it on the
        // parent that gains or loses the subtree: a new node already counts itself.
        for (Node *n = this; n; n = n->parent)
            n->size += nodes;
    }

    // Rows before `from` must already be right; only later siblings shift after an insertion or
    // removal.
    void renumberChildren(size_t from = 0)
    {
        for (size_t i = from; i < children.size(); ++i)
            children[i]->row = int(i);
    }

    // A node counts as part of its own subtree, so this is also true when `ancestor` is the node
    // itself.
    bool isInSubtreeOf(const Node *ancestor) const
    {
        for (const Node *n = this; n; n = n->parent) {
            if (n == ancestor)
                return true;
        }
        return false;
    }
};

ContentModel::ContentModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
{
}

// Defined here, where Node is complete, because the unique_ptr to the root needs the full type to
// delete it.
ContentModel::~ContentModel() = default;

void ContentModel::setNodes(const QList<TreeFile::Node> &nodes)
{
    beginResetModel();
    m_root = std::make_unique<Node>();
    // The path from the root to the node made last, one entry per level.
    std::vector<Node *> path{m_root.get()};
    for (const TreeFile::Node &fileNode : nodes) {
        // A level may go at most one deeper than the node before. With levels 0 then 2, the path
        // holds two entries, so 2 is clamped to 1 and the second node becomes a child of the
        // first; a negative level becomes 0.
        const size_t level = std::clamp<size_t>(size_t(std::max(fileNode.level, 0)), 0,
                                                path.size() - 1);
        // Cutting the path leaves exactly the ancestors of the new node, the same ones whose sizes
        // are raised below.
        path.resize(level + 1);
        Node *parent = path.back();
        auto node = std::make_unique<Node>();
        node->nodeText = fileNode.text;
        node->caption = LinkCodec::ParseLink(fileNode.text).Caption;
        node->parent = parent;
        node->row = int(parent->children.size());
        for (Node *above : path)
            ++above->size;
        path.push_back(node.get());
        parent->children.push_back(std::move(node));
    }
    endResetModel();
}

QList<TreeFile::Node> ContentModel::nodes() const
{
    QList<TreeFile::Node> result;
    // The lambda receives itself as `self` in order to recurse. Each node is written before its
    // children, the order setNodes needs to rebuild the same tree.
    const auto walk = [&result](const auto &self, const Node *node, int level) -> void {
        for (const auto &child : node->children) {
            result.append({level, child->nodeText});
            self(self, child.get(), level + 1);
        }
    };
    walk(walk, m_root.get(), 0);
    return result;
}

int ContentModel::nodeCount() const
{
    // The hidden root is not counted.
    return m_root->subtreeSize() - 1;
}

QModelIndex ContentModel::indexAt(int absoluteIndex) const
{
    if (absoluteIndex < 0)
        return {};
    // Skip whole subtrees that lie before the wanted node.
    const Node *node = m_root.get();
    int remaining = absoluteIndex;
    // Take roots A (children B, C) and D, and index 2. A has size 3, so the search enters it and
    // uses up one for A itself, leaving 1; B has size 1 and is skipped, leaving 0, which is C. An
    // index past the end runs out of children and gives an invalid index.
    while (true) {
        const Node *next = nullptr;
        for (const auto &child : node->children) {
            const int size = child->subtreeSize();
            if (remaining < size) {
                next = child.get();
                break;
            }
            remaining -= size;
        }
        if (!next)
            return {};
        if (remaining == 0)
            return indexOf(next);
        --remaining;
        node = next;
    }
}

QString ContentModel::FindNameInCnt(const QString &name) const
{
    QString key = name;
    for (QChar &c : key)
        c = c.toLower();
    // Each caption is compared in place, character by character: no lowered copies.
    const auto matches = [&key](const QString &caption) {
        if (caption.size() != key.size())
            return false;
        for (qsizetype i = 0; i < key.size(); ++i) {
            // Equal units pass without the cost of lower-casing; `key` is already lowered.
            if (caption[i] != key[i] && caption[i].toLower() != key[i])
                return false;
        }
        return true;
    };
    const auto find = [&matches](const auto &self, const Node *node) -> const Node * {
        for (const auto &child : node->children) {
            if (matches(child->caption))
                return child.get();
            if (const Node *found = self(self, child.get()))
                return found;
        }
        return nullptr;
    };
    const Node *found = find(find, m_root.get());
    return found ? found->nodeText : name;
}

int ContentModel::absoluteIndex(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    if (!node || node == m_root.get())
        return -1;
    int result = 0;
    // The reverse of indexAt, climbing from the node. For C in the example there, B before it adds
    // 1 and its parent A adds 1, giving 2; A has no earlier sibling, and the hidden root adds
    // nothing.
    for (; node->parent; node = node->parent) {
        for (int i = 0; i < node->row; ++i)
            result += node->parent->children[size_t(i)]->subtreeSize();
        if (node->parent != m_root.get())
            result += 1; // the parent itself comes before its children
    }
    return result;
}

QString ContentModel::nodeText(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node ? node->nodeText : QString();
}

// The caption stays as it is: only setNodes derives it from the node text.
void ContentModel::setNodeText(const QModelIndex &index, const QString &text)
{
    if (Node *node = nodeOf(index)) {
        node->nodeText = text;
        emit dataChanged(index, index, {NodeTextRole});
    }
}

QString ContentModel::caption(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node ? node->caption : QString();
}

void ContentModel::setCaption(const QModelIndex &index, const QString &caption)
{
    if (Node *node = nodeOf(index)) {
        node->caption = caption;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
}

QModelIndex ContentModel::addNode(const QModelIndex &parent, const QString &nodeText,
                                  const QString &caption)
{
    // Without a parent the new node becomes the first root.
    return insertNode(parent, parent.isValid() ? rowCount(parent) : 0, nodeText, caption);
}

QModelIndex ContentModel::insertNode(const QModelIndex &parent, int row,
                                     const QString &nodeText, const QString &caption)
{
    Node *holder = childrenHolder(parent);
    // Clamped before the announcement, so views hear the row really used: row 7 among 3 children
    // becomes 3.
    row = std::clamp(row, 0, int(holder->children.size()));
    beginInsertRows(parent, row, row);
    auto node = std::make_unique<Node>();
    node->nodeText = nodeText;
    node->caption = caption;
    node->parent = holder;
    holder->children.insert(holder->children.begin() + row, std::move(node));
    // Starts at the new node itself, whose row is still the default 0.
    holder->renumberChildren(size_t(row));
    holder->grow(1);
    endInsertRows();
    return index(row, 0, parent);
}

void ContentModel::removeNode(const QModelIndex &index)
{
    Node *node = nodeOf(index);
    if (!node || node == m_root.get())
        return;
    // Parent, row and size are read before the erase, which destroys the node and all its
    // descendants.
    Node *parent = node->parent;
    const int row = node->row;
    beginRemoveRows(index.parent(), row, row);
    parent->grow(-node->size);
    parent->children.erase(parent->children.begin() + row);
    parent->renumberChildren(size_t(row));
    endRemoveRows();
}

bool ContentModel::moveNode(const QModelIndex &index, const QModelIndex &destination,
                            AttachMode mode)
{
    Node *node = nodeOf(index);
    if (!node || node == m_root.get())
        return false;
    // Without a destination the mode does not matter: the node goes after the last root.
    Node *target = destination.isValid() ? nodeOf(destination) : nullptr;
    if (target && target->isInSubtreeOf(node))
        return false;

    // Where the node goes: new parent and row there, counted before it is taken out.
    Node *newParent = m_root.get();
    int newRow = int(m_root->children.size());
    if (target && mode == AttachMode::AddChild) {
        newParent = target;
        newRow = int(target->children.size());
    } else if (target && mode == AttachMode::Insert) {
        newParent = target->parent;
        newRow = target->row;
    } else if (target) {
        newParent = target->parent;
        newRow = int(newParent->children.size());
    }

    Node *oldParent = node->parent;
    const int oldRow = node->row;
    // Moving a node onto its own place, or directly before its next sibling, is no move.
    if (newParent == oldParent && (newRow == oldRow || newRow == oldRow + 1))
        return true;

    const QModelIndex oldParentIndex = indexOf(oldParent);
    const QModelIndex newParentIndex = indexOf(newParent);
    if (!beginMoveRows(oldParentIndex, oldRow, oldRow, newParentIndex, newRow))
        return false;
    // Ownership is taken out first, so the erase drops only an empty slot and the node keeps its
    // address, on which existing indexes depend.
    std::unique_ptr<Node> taken = std::move(oldParent->children[size_t(oldRow)]);
    oldParent->children.erase(oldParent->children.begin() + oldRow);
    oldParent->renumberChildren(size_t(oldRow));
    oldParent->grow(-taken->size);
    // Taking the node out shifted later siblings up by one. Moving a before d in a, b, c, d starts
    // with row 3, which becomes 2 and gives b, c, a, d.
    if (newParent == oldParent && newRow > oldRow)
        --newRow;
    taken->parent = newParent;
    newParent->grow(taken->size);
    newParent->children.insert(newParent->children.begin() + newRow, std::move(taken));
    newParent->renumberChildren(size_t(newRow));
    endMoveRows();
    return true;
}

QModelIndex ContentModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *holder = childrenHolder(parent);
    if (!holder || column != 0 || row < 0 || row >= int(holder->children.size()))
        return {};
    return createIndex(row, 0, holder->children[size_t(row)].get());
}

QModelIndex ContentModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeOf(child);
    if (!node || !node->parent)
        return {};
    return indexOf(node->parent);
}

int ContentModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children. An invalid index has column -1, passes this test and stands for
    // the root level.
    if (parent.column() > 0)
        return 0;
    const Node *holder = childrenHolder(parent);
    return holder ? int(holder->children.size()) : 0;
}

int ContentModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ContentModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeOf(index);
    // An invalid index resolves to the hidden root, which has no data to show.
    if (!node || node == m_root.get())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return node->caption;
    case NodeTextRole:
        return node->nodeText;
    default:
        return {};
    }
}

bool ContentModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Needed because nodeOf turns an invalid index into the hidden root, which would then be
    // written to.
    if (!index.isValid())
        return false;
    if (role == Qt::EditRole || role == Qt::DisplayRole)
        setCaption(index, value.toString());
    else if (role == NodeTextRole)
        setNodeText(index, value.toString());
    else
        return false;
    return true;
}

Qt::ItemFlags ContentModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the area outside all items, so a drop is accepted there too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
        | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

Qt::DropActions ContentModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

ContentModel::Node *ContentModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    // The pointer is valid only while the node exists, so a plain index must not be used after its
    // node is removed or the model is reset.
    return static_cast<Node *>(index.internalPointer());
}

QModelIndex ContentModel::indexOf(const Node *node) const
{
    if (!node || node == m_root.get())
        return {};
    // Relies on `row` being current, hence the renumbering after each structural change.
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

ContentModel::Node *ContentModel::childrenHolder(const QModelIndex &parent) const
{
    // An index of another model carries a foreign pointer, so it gives nullptr instead of being
    // cast to a Node.
    if (parent.isValid() && parent.model() != this)
        return nullptr;
    return nodeOf(parent);
}

QString CleanCaption(QStringView caption)
{
    using NotebookText::Nbsp;
    const QStringView hardSpace(&Nbsp, 1);
    QString clean = TextUtils::ReplaceEachChar(caption, u" :|()[]{}<>\u201E\u201C\"", hardSpace);
    for (const QStringView word : {u"www", u"WWW", u"http", u"HTTP"})
        clean = TextUtils::ReplaceText(clean, word, hardSpace);
    // Trimming comes last because the replacements above can themselves put hard spaces at the
    // front. Those inside or at the end of the caption stay.
    return TextUtils::TrimLeftChars(clean, hardSpace);
}
