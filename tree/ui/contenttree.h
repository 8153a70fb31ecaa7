#pragma once

#include "storage/treefile.h"
#include "tree/contentmodel.h"
#include "tree/link.h"

#include <QObject>

#include <functional>

class ContentTreeView;
class QPlainTextEdit;

// What the navigation tree does: builds the shown captions, adds, deletes, renames
// and moves nodes, follows the selected node and writes links to nodes into the text.
// The model holds both texts of every node; the view is `tvCntText`.
class ContentTree : public QObject
{
    Q_OBJECT

public:
    // What the tree asks of the window around it.
    struct Hooks
    {
        // Follows a link, recording history; `mayRunCode` is false on a mere move by
        // keys, which never runs a program.
        std::function<void(const QString &linkText, bool mayRunCode)> linkRun;
        std::function<void(const QString &message)> showMessage;
        std::function<void(Qt::KeyboardModifiers)> newSubNote;
        std::function<void()> setModified;
        std::function<QString()> currentSectionText; // the section list's current entry
        std::function<void(TLink)> setCurrentLink;
    };

    ContentTree(ContentModel *tvCntData, ContentTreeView *tvCntText, QPlainTextEdit *memText,
                Hooks hooks, QObject *parent = nullptr);

    // Shows `nodes`: every caption decoded from its node text; ContentCount follows.
    void loadNodes(const QList<TreeFile::Node> &nodes);

    // Adds a node for a new section under (mode AddChild) or before (Insert) the
    // selected node; the shown caption is cleaned, the node text kept as given.
    // Returns the added node.
    QModelIndex AddToContent(const QString &caption, const QString &nodeText,
                             ContentModel::AttachMode mode);

    // Where a node stood and what it held, so that a node taken out can be put back.
    struct NodePlace
    {
        QPersistentModelIndex parent; // invalid for a root node
        bool root = false;
        int row = -1; // -1: nothing was taken
        QString nodeText;
        QString caption;
    };
    // Takes a node without children out of the tree; a node with children, or no node,
    // stays and gives a place with row -1.
    NodePlace TakeNode(const QModelIndex &node);
    // Puts a node taken out back at its place, while its parent is still there.
    // Returns it, or an invalid index when it could not go back.
    QModelIndex PutNode(const NodePlace &place);
    // Selects `node` in the shown tree when it is valid.
    void SelectNode(const QModelIndex &node) { select(node); }
    void sbDelItemClick();
    void sbExpandClick();
    void sbCollapseClick();
    bool IsReadOnly() const;
    // Starts renaming the selected node in place, as an Alt+press on it allows.
    void renameSelected();
    // Follows the selected node; a move by keys (`byKeys`) opens no program.
    void RunCntLink(bool byKeys = false);

    int ContentCount = 0;
    int LastRunNode = 0;
    // Another window writes the notebook: this one shows the tree and changes nothing in it.
    bool NotebookReadOnly = false;

    // What the view reports, connected to its signals.
    void tvCntTextMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void tvCntTextMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                          const QPoint &point);
    void tvCntTextKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void tvCntTextKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void tvCntTextEditingEnd(const QModelIndex &node);
    bool tvCntTextDragOver(bool fromThisTree, const QPoint &point);
    void tvCntTextDragDrop(const QPoint &point);

    // The message boxes of the refused deletions.
    static const QString HasChildrenMessage;
    static const QString FirstNodeMessage;
    static const QString ProtectedMessage;
    static const QString ReadOnlyNotebookMessage;

private:
    QModelIndex selected() const;
    void select(const QModelIndex &index);
    void AddNewNode();
    void DeleteSelectedNode();
    bool CanDropNode(bool fromThisTree, const QPoint &point) const;
    void DropNode(const QPoint &point);
    bool isFixedNode(const QModelIndex &index) const;
    void insertLinkTo(const QModelIndex &node, Qt::KeyboardModifiers modifiers);

    ContentModel *m_data = nullptr;
    ContentTreeView *m_view = nullptr;
    QPlainTextEdit *m_memText = nullptr;
    Hooks m_hooks;
    bool m_dragAccepted = false;
};
