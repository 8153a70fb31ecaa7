#pragma once

#include <QTreeView>

class ContentModel;
class ContentTree;

// The shown navigation tree. It only reports what the user does (presses, releases,
// keys, drags) to the ContentTree that owns the tree's behaviour, and answers where a
// point lies on its rows.
class ContentTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit ContentTreeView(QWidget *parent = nullptr);

    void setController(ContentTree *controller);

    // The node on whose row `point` lies; none below the last row or in the indentation
    // left of a node. `onCaption`, when given, says whether the point is on the caption.
    QModelIndex nodeAt(const QPoint &point, bool *onCaption = nullptr) const;

    // In-place editing of captions is possible only while this is on.
    void setCaptionsEditable(bool editable);
    bool captionsEditable() const;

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

    ContentTree *m_controller = nullptr;
};
