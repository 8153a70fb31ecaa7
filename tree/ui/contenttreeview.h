#pragma once

#include <QTreeView>

#include <functional>

// The shown navigation tree. It only reports what the user does (presses, releases,
// keys, drags) in signals, which the controller that owns the tree's behaviour
// (ContentTree) connects to, and answers where a point lies on its rows.
class ContentTreeView : public QTreeView
{
    Q_OBJECT

public:
    // Whether a node dragged over `point` may be dropped there; `fromThisTree` says the
    // drag started in this view. Without one, nothing is dropped.
    using DropCheck = std::function<bool(bool fromThisTree, const QPoint &point)>;

    explicit ContentTreeView(QWidget *parent = nullptr);

    void setDropCheck(DropCheck check);

    // The node on whose row `point` lies; none below the last row or in the indentation
    // left of a node. `onCaption`, when given, says whether the point is on the caption.
    QModelIndex nodeAt(const QPoint &point, bool *onCaption = nullptr) const;

    // In-place editing of captions is possible only while this is on.
    void setCaptionsEditable(bool editable);
    bool captionsEditable() const;

signals:
    // Before the view itself handles the press or the key.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // After the view handled the release; key releases of auto-repeat are not told.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       const QPoint &point);
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);
    // Something was dropped on the view at `point`.
    void dropped(const QPoint &point);
    // In-place editing of the caption of `node` ended, saved or cancelled.
    void editingEnded(const QModelIndex &node);

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void fitColumnToCaptions();

    DropCheck m_dropCheck;
};
