#include "tree/ui/contenttreeview.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {
// A drag carries nothing but says where it came from; the drop moves the selected node.
const QString DragFormat = QStringLiteral("application/x-tarn-content-node");

// Rows are 22 pixels high at the tree's own font and grow with a larger one, so that a
// zoomed caption keeps its whole height.
constexpr int DesignedRowHeight = 22;

class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(DesignedRowHeight, size.height()));
        return size;
    }
};
} // namespace

ContentTreeView::ContentTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setCaptionsEditable(false);
    setExpandsOnDoubleClick(true);
    header()->setStretchLastSection(true);
    // Only the rows in view are measured for the column width, so a large tree costs no
    // more than a small one.
    header()->setResizeContentsPrecision(0);
    setItemDelegate(new RowDelegate(this));
}

void ContentTreeView::fitColumnToCaptions()
{
    // Captions are never cut short: the column is at least as wide as the widest caption
    // in view, and the tree scrolls sideways when that is wider than the view.
    header()->setMinimumSectionSize(sizeHintForColumn(0));
}

void ContentTreeView::updateGeometries()
{
    fitColumnToCaptions();
    QTreeView::updateGeometries();
}

void ContentTreeView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if (dy != 0)
        fitColumnToCaptions();
}

void ContentTreeView::setDropCheck(DropCheck check)
{
    m_dropCheck = std::move(check);
}

QModelIndex ContentTreeView::nodeAt(const QPoint &point, bool *onCaption) const
{
    if (onCaption)
        *onCaption = false;
    if (!viewport()->rect().contains(point))
        return {};
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return {};
    const QRect item = visualRect(index);
    // The expand button sits in the indentation slot just left of the item.
    if (point.x() < item.left() - indentation())
        return {};
    if (onCaption) {
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        const int textWidth = fontMetrics().horizontalAdvance(index.data().toString());
        *onCaption = point.x() >= item.left() && point.x() <= item.left() + textWidth + 2 * margin;
    }
    return index;
}

void ContentTreeView::setCaptionsEditable(bool editable)
{
    setEditTriggers(editable ? QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

bool ContentTreeView::captionsEditable() const
{
    return editTriggers() != QAbstractItemView::NoEditTriggers;
}

void ContentTreeView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->modifiers());
    QTreeView::mousePressEvent(event);
}

void ContentTreeView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    emit mouseReleased(event->button(), event->modifiers(), event->position().toPoint());
}

void ContentTreeView::keyPressEvent(QKeyEvent *event)
{
    emit keyPressed(event->key(), event->modifiers());
    // Keypad plus and minus are the tree's new-item and delete keys, not expand/collapse.
    if (event->modifiers() & Qt::KeypadModifier
        && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void ContentTreeView::keyReleaseEvent(QKeyEvent *event)
{
    QTreeView::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit keyReleased(event->key(), event->modifiers());
}

void ContentTreeView::startDrag(Qt::DropActions)
{
    if (!currentIndex().isValid())
        return;
    auto *mime = new QMimeData;
    mime->setData(DragFormat, QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // The drop itself moves the node; whatever the result, nothing is removed here.
    drag->exec(Qt::MoveAction);
}

void ContentTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(DragFormat))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ContentTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    const bool fromHere = event->source() == this && event->mimeData()->hasFormat(DragFormat);
    const bool accepted = m_dropCheck && m_dropCheck(fromHere, event->position().toPoint());
    event->setAccepted(accepted);
    if (accepted)
        event->setDropAction(Qt::MoveAction);
}

void ContentTreeView::dropEvent(QDropEvent *event)
{
    emit dropped(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ContentTreeView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex edited = currentIndex();
    QTreeView::closeEditor(editor, hint);
    emit editingEnded(edited);
}
