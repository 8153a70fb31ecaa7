/*
 * Turns what the tree view reports (presses, releases, keys, drags, finished edits) into changes
 * of the content model, links to follow and link text written into the editor. Nearly all
 * operations work on the view's current node, so the selection is shared state that has to be set
 * before they run. ContentCount is kept in step with the model on each insertion and removal made
 * here. A drag-over leaves its verdict in m_dragAccepted for the drop that follows, and
 * LastRunNode remembers which node was followed last.
 */
#include "tree/ui/contenttree.h"

#include "tree/linkwriter.h"
#include "text/notebooktext.h"
#include "tree/ui/contenttreeview.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>

using NotebookText::HeaderPrefix;

const QString ContentTree::HasChildrenMessage = QStringLiteral("Zmazať sa dá len prázdna položka");
const QString ContentTree::FirstNodeMessage =
    QStringLiteral("Prvá polžka v obsahu sa nedá zmazať");
const QString ContentTree::ProtectedMessage =
    QStringLiteral("Položka je chránená proti zmazaniu");
const QString ContentTree::ReadOnlyNotebookMessage =
    QStringLiteral(u"Toto okno má zápisník otvorený len na čítanie, lebo je otvorený aj v inom "
                   u"okne programu: navigačný strom sa tu nedá meniť.");

namespace {

// The anchor of the one node that cannot be deleted: the link to section "0".
const QString ProtectedAnchor = HeaderPrefix.toString() + u'0';

// How a Ctrl+click writes its link, by the other modifiers held with Ctrl.
struct LinkStyle
{
    int style;
    int widthA;
    int widthB;
    QString leaders;
};

// The Shift and Alt pair has to be tested first, since either single test would also match it.
// Ctrl itself is not looked at, because the caller has already checked it.
LinkStyle linkStyleFor(Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const QString dots = QStringLiteral("...");
    if (shift && alt)
        return {LinkWriter::InlineItem, 0, 0, dots};
    if (shift)
        return {LinkWriter::ContentsLine, 0, 40, dots};
    if (alt)
        return {LinkWriter::IdentifierLink, 10, 0, QString(NotebookText::Nbsp)};
    return {LinkWriter::AddressLine, 5, 10, QString(2, NotebookText::Nbsp) + u'.'};
}

} // namespace

ContentTree::ContentTree(ContentModel *tvCntData, ContentTreeView *tvCntText,
                         QPlainTextEdit *memText, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_data(tvCntData)
    , m_view(tvCntText)
    , m_memText(memText)
    , m_hooks(std::move(hooks))
{
    m_view->setModel(m_data);
    // The view keeps this function and may outlive the tree object, so it holds a guarded pointer:
    // once the object is gone, the answer is false. The signal connections below end by themselves
    // with either side.
    m_view->setDropCheck([tree = QPointer<ContentTree>(this)](bool fromThisTree,
                                                               const QPoint &point) {
        return tree && tree->tvCntTextDragOver(fromThisTree, point);
    });
    connect(m_view, &ContentTreeView::mousePressed, this, &ContentTree::tvCntTextMouseDown);
    connect(m_view, &ContentTreeView::mouseReleased, this, &ContentTree::tvCntTextMouseUp);
    connect(m_view, &ContentTreeView::keyPressed, this, &ContentTree::tvCntTextKeyDown);
    connect(m_view, &ContentTreeView::keyReleased, this, &ContentTree::tvCntTextKeyUp);
    connect(m_view, &ContentTreeView::dropped, this, &ContentTree::tvCntTextDragDrop);
    connect(m_view, &ContentTreeView::editingEnded, this, &ContentTree::tvCntTextEditingEnd);
}

void ContentTree::loadNodes(const QList<TreeFile::Node> &nodes)
{
    m_data->setNodes(nodes);
    ContentCount = m_data->nodeCount();
}

QModelIndex ContentTree::selected() const
{
    return m_view->currentIndex();
}

void ContentTree::select(const QModelIndex &index)
{
    // Passing an invalid index on would clear the current node, so a failed lookup leaves the
    // selection as it was.
    if (index.isValid())
        m_view->setCurrentIndex(index);
}

bool ContentTree::isFixedNode(const QModelIndex &index) const
{
    const qint32 type = LinkCodec::ParseLink(m_data->nodeText(index)).NodeType;
    return type >= LinkCodec::FirstFixedNodeType && type <= LinkCodec::LastFixedNodeType;
}

void ContentTree::AddNewNode()
{
    const QModelIndex parent = selected();
    const QString text = LinkCodec::NewNodeText.toString();
    const QModelIndex added = m_data->addNode(parent, text, QStringLiteral("New"));
    ++ContentCount;
    select(added);
}

// Adds a placeholder node first, then gives it its texts, and last moves it to its place relative
// to the node that was selected on entry.
QModelIndex ContentTree::AddToContent(const QString &caption, const QString &nodeText,
                                      ContentModel::AttachMode mode)
{
    if (NotebookReadOnly) {
        m_hooks.showMessage(ReadOnlyNotebookMessage);
        return {};
    }
    const QString shown = CleanCaption(caption);
    // Both indexes are persistent because adding and moving nodes shifts rows, after which a plain
    // index could point at another node.
    const QPersistentModelIndex destination = selected();
    AddNewNode();
    // This relies on AddNewNode leaving the node it added selected.
    const QPersistentModelIndex added = selected();
    m_data->setNodeText(added, nodeText);
    m_data->setCaption(added, shown);
    if (!destination.isValid())
        return added; // an empty tree: the new node is its only node
    m_data->moveNode(added, destination, mode);
    // A child added under a node hands the selection back to that node; for the other modes
    // nothing is selected after the move.
    if (mode == ContentModel::AttachMode::AddChild)
        select(destination);
    return added;
}

ContentTree::NodePlace ContentTree::TakeNode(const QModelIndex &node)
{
    NodePlace place;
    if (!node.isValid() || m_data->rowCount(node) > 0)
        return place;
    place.parent = node.parent();
    // An invalid parent alone would be ambiguous later: it can mean a root node, or a parent
    // deleted in the meantime. The flag lets PutNode tell the two apart.
    place.root = !place.parent.isValid();
    place.row = node.row();
    place.nodeText = m_data->nodeText(node);
    place.caption = m_data->caption(node);
    // The removal comes last because the index can no longer be used to read the node afterwards.
    m_data->removeNode(node);
    --ContentCount;
    return place;
}

QModelIndex ContentTree::PutNode(const NodePlace &place)
{
    // Refuses a place from which nothing was taken (row -1) and one whose parent has since gone.
    // Without the second test, a former child would come back as a root node.
    if (place.row < 0 || (!place.root && !place.parent.isValid()))
        return {};
    const QModelIndex put =
        m_data->insertNode(place.parent, place.row, place.nodeText, place.caption);
    ++ContentCount;
    return put;
}

void ContentTree::sbDelItemClick()
{
    const QModelIndex node = selected();
    if (!node.isValid())
        return;
    // Only the first reason that applies is shown. The notebook's own state comes before anything
    // about the node, and the protected anchor is asked about last.
    QString refusal;
    if (NotebookReadOnly)
        refusal = ReadOnlyNotebookMessage;
    else if (m_data->rowCount(node) > 0)
        refusal = HasChildrenMessage;
    else if (m_data->absoluteIndex(node) == 0)
        refusal = FirstNodeMessage;
    else if (IsReadOnly())
        refusal = ProtectedMessage;
    if (!refusal.isEmpty()) {
        m_hooks.showMessage(refusal);
        return;
    }
    // Taken before the deletion, while the index is still valid. Deleting node 5 selects node 4;
    // node 0 was refused above, so there is a node to go to.
    const int above = m_data->absoluteIndex(node) - 1;
    DeleteSelectedNode();
    select(m_data->indexAt(above));
}

void ContentTree::DeleteSelectedNode()
{
    const QModelIndex node = selected();
    if (!node.isValid() || m_data->absoluteIndex(node) >= ContentCount)
        return;
    const int before = m_data->nodeCount();
    m_data->removeNode(node);
    // The count follows what the model really did: going from 10 nodes to 9 adds -1, and a removal
    // that did not happen adds 0.
    ContentCount += m_data->nodeCount() - before;
}

void ContentTree::sbExpandClick()
{
    m_view->expandAll();
}

void ContentTree::sbCollapseClick()
{
    m_view->collapseAll();
}

// Concerns the selected node only, by its anchor; whether the whole notebook is read-only is
// NotebookReadOnly.
bool ContentTree::IsReadOnly() const
{
    return LinkCodec::ParseLink(m_data->nodeText(selected())).Anchor == ProtectedAnchor;
}

void ContentTree::RunCntLink(bool byKeys)
{
    const QModelIndex node = selected();
    if (!node.isValid())
        return;
    const QString text = m_data->nodeText(node);
    const QString anchor = LinkCodec::ParseLink(text).Anchor;
    // A node whose anchor is the bare header prefix only groups others.
    const bool grouping = anchor == HeaderPrefix;
    // The caret goes to the top before the link is run, so the hook starts from there and any
    // caret position it sets itself is not undone.
    if (!anchor.isEmpty() && !grouping)
        m_memText->moveCursor(QTextCursor::Start);
    if (!grouping)
        m_hooks.linkRun(text, !byKeys);
    // Recorded for a grouping node too, although no link was run for it. insertLinkTo returns the
    // selection to this node.
    LastRunNode = m_data->absoluteIndex(node);
}

// The view emits its signal before handling the press itself, so the edit triggers set here
// already apply to this same press. A later press without Alt switches renaming off again.
void ContentTree::tvCntTextMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button == Qt::RightButton || m_dragAccepted)
        return;
    // Captions are renamed in place only after a press with Alt (and without Ctrl).
    const bool alt = modifiers & Qt::AltModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    m_view->setCaptionsEditable(alt && !ctrl && !NotebookReadOnly);
}

void ContentTree::tvCntTextMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                   const QPoint &point)
{
    if (button != Qt::LeftButton)
        return;
    const QModelIndex node = m_view->nodeAt(point);
    if (!(modifiers & Qt::ControlModifier)) {
        // A plain click follows the node only if the button is released over the selected one, so
        // a press that slides off to another row runs nothing.
        if (node.isValid() && node == selected())
            RunCntLink();
        return;
    }
    if (node.isValid())
        insertLinkTo(node, modifiers);
}

void ContentTree::insertLinkTo(const QModelIndex &node, Qt::KeyboardModifiers modifiers)
{
    QTextCursor cursor = m_memText->textCursor();
    // Both are read before the insertion, which moves the text and can scroll the view.
    const int caret = cursor.position();
    const int scroll = m_memText->verticalScrollBar()->value();

    TLink link = LinkCodec::ParseLink(m_data->nodeText(node));
    // No topic prefix for a link within the topic of the current section.
    if (link.Topic == LinkCodec::ParseLink(m_hooks.currentSectionText()).Topic)
        link.Topic.clear();
    m_hooks.setCurrentLink(link);

    const bool shiftAndAlt = (modifiers & Qt::ShiftModifier) && (modifiers & Qt::AltModifier);
    // The styles that write a whole line go in front of the current block and push it down, while
    // the inline item goes in at the caret. In an empty block the caret is already at the start.
    if (!shiftAndAlt && !cursor.block().text().isEmpty())
        cursor.movePosition(QTextCursor::StartOfBlock);

    const LinkStyle style = linkStyleFor(modifiers);
    const QString text = LinkWriter::GetLinkForText(LinkCodec::BuildNodeText(link), style.style,
                                                    style.widthA, style.widthB, style.leaders);
    // The text goes in at or before the old caret, so adding its length finds the same spot again.
    // With the block starting at 20, the caret at 25 and 12 units written, the caret belongs at
    // 37. The upper bound is the last position the document has.
    cursor.insertText(text);

    // Put the caret back after what was written and keep the view where it was.
    cursor.setPosition(qMin(caret + int(text.size()), m_memText->document()->characterCount() - 1));
    m_memText->setTextCursor(cursor);
    // Has to follow setTextCursor, which scrolls to make the caret visible and would undo an
    // earlier restore.
    m_memText->verticalScrollBar()->setValue(scroll);
    m_memText->setFocus();
    // The Ctrl+press made the clicked node current, but its link was not followed, so the
    // selection goes back to the node that was.
    select(m_data->indexAt(LastRunNode));
}

void ContentTree::tvCntTextKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_F2 && modifiers == Qt::NoModifier)
        renameSelected();
    else if (modifiers & Qt::AltModifier)
        m_memText->setFocus();
    // The new sub-note key acts on the press: by the release, Ctrl and Shift may
    // already be up.
    const Qt::KeyboardModifiers subNote =
        Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier;
    // All three modifiers must be down, so the plus of the main keyboard does nothing here; Alt
    // may be held as well and is passed on. This hook may be left unset, while the others are
    // called without a test and must be set.
    if (key == Qt::Key_Plus && (modifiers & subNote) == subNote && m_hooks.newSubNote)
        m_hooks.newSubNote(modifiers & ~Qt::KeypadModifier);
}

void ContentTree::renameSelected()
{
    const QModelIndex node = selected();
    if (!node.isValid())
        return;
    if (NotebookReadOnly) {
        m_hooks.showMessage(ReadOnlyNotebookMessage);
        return;
    }
    // Stays on only for this edit: tvCntTextEditingEnd switches it off when the editor closes.
    m_view->setCaptionsEditable(true);
    m_view->setFocus();
    m_view->edit(node);
}

// Works on the release, when the view has already moved the selection. The view drops
// auto-repeated releases, so holding Down passes over many nodes and follows only the one it stops
// at.
void ContentTree::tvCntTextKeyUp(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const QModelIndex node = selected(); node.isValid())
            m_view->setExpanded(node, !m_view->isExpanded(node));
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Tells the link hook that the move came from keys, so that merely passing a program link
        // does not start it.
        RunCntLink(true);
        break;
    case Qt::Key_Minus:
        if (modifiers & Qt::KeypadModifier)
            sbDelItemClick();
        break;
    default:
        break;
    }
}

void ContentTree::tvCntTextEditingEnd(const QModelIndex &node)
{
    if (node.isValid()) {
        TLink link = LinkCodec::ParseLink(m_data->nodeText(node));
        const QString shown = m_data->caption(node);
        // An empty caption is not carried over, so the node text keeps the caption it had.
        if (!shown.isEmpty())
            link.Caption = shown;
        m_hooks.setCurrentLink(link);
        m_data->setNodeText(node, LinkCodec::BuildNodeText(link));
        m_hooks.setModified();
    }
    m_view->setCaptionsEditable(false);
}

bool ContentTree::tvCntTextDragOver(bool fromThisTree, const QPoint &point)
{
    const bool inRange = m_data->absoluteIndex(selected()) < ContentCount;
    // The verdict is renewed on each drag move and stored, since the drop event brings no check of
    // its own.
    m_dragAccepted = inRange && !NotebookReadOnly && CanDropNode(fromThisTree, point);
    return m_dragAccepted;
}

// Over empty space a drop is allowed while the model holds exactly ContentCount nodes. Over a
// node, the drag must come from this tree and the target may be neither the dragged node nor a
// fixed one.
bool ContentTree::CanDropNode(bool fromThisTree, const QPoint &point) const
{
    const QModelIndex target = m_view->nodeAt(point);
    if (!target.isValid())
        return m_data->nodeCount() == ContentCount;
    if (!fromThisTree || target == selected() || isFixedNode(target))
        return false;
    return m_data->absoluteIndex(target) < ContentCount;
}

void ContentTree::tvCntTextDragDrop(const QPoint &point)
{
    if (m_dragAccepted)
        DropNode(point);
}

void ContentTree::DropNode(const QPoint &point)
{
    // Cleared before any early return, because tvCntTextMouseDown ignores presses while it is set.
    m_dragAccepted = false;
    bool onCaption = false;
    const QModelIndex target = m_view->nodeAt(point, &onCaption);
    // The point decides the mode: empty space gives Add, the caption's text gives AddChild, and
    // the rest of the row, such as the space to the right of the caption, gives Insert.
    ContentModel::AttachMode mode = ContentModel::AttachMode::Add;
    if (target.isValid())
        mode = onCaption ? ContentModel::AttachMode::AddChild : ContentModel::AttachMode::Insert;
    const QModelIndex moved = selected();
    // CanDropNode checks only the target for being fixed, so the node being moved is checked here.
    if (!moved.isValid() || isFixedNode(moved))
        return;
    // A destination inside the moved subtree is refused by the model: nothing changes.
    m_data->moveNode(moved, target, mode);
}
