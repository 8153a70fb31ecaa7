#pragma once

#include "storage/textstore.h"

#include <QAbstractScrollArea>
#include <QHash>

#include <memory>
#include <vector>

class QEvent;
class QTextLayout;

// A view of a TextStore that lays out only the lines on screen: one QTextLayout per
// line shown, wrapped at the view's width, kept while the line stays on screen and
// unchanged. It scrolls by whole lines (the scroll bar counts the text's lines, so no
// line off screen is ever measured), shows a caret and a selection, takes keys and the
// mouse, types, deletes, undoes and redoes, and marks every hard space as the editor's
// hard-space view does.
class TextView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TextView(TextStore *store, QWidget *parent = nullptr);
    ~TextView() override;

    qsizetype caret() const { return m_caret; }
    qsizetype anchor() const { return m_anchor; }
    // Puts the caret at `position` (the anchor with it unless `keepAnchor`) and scrolls
    // it into view.
    void setCaret(qsizetype position, bool keepAnchor = false);
    qsizetype firstLine() const;
    // Lines laid out and kept at the moment (only those on screen).
    qsizetype laidOutLines() const { return m_layouts.size(); }

    // While the store is still loading, keys and typed text are held, never applied to
    // the half-loaded text, and applied in order when the waiting ends; the mouse does
    // nothing meanwhile.
    void setWaiting(bool waiting);
    bool isWaiting() const { return m_waiting; }

    void setShowHardSpaces(bool show);
    bool showHardSpaces() const { return m_showHardSpaces; }

    // Replaces the selection by `text` as one undo step, as typing or pasting does.
    void insertText(const QString &text, bool typed = false);
    void undo();
    void redo();
    // Follows a change made to the store by someone else: layouts dropped, view repainted.
    void storeChanged(const TextStore::Change &change);

    // The position under a point of the viewport.
    qsizetype positionAt(QPoint point);
    // The caret's rectangle in the viewport, empty when its line is off screen.
    QRect caretRect();

signals:
    void textChanged(const TextStore::Change &change);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QTextLayout *layout(qsizetype line);
    void dropLayouts();
    void updateScrollBar();
    void ensureCaretVisible();
    // How many lines from `first` on fit in the viewport (at least one).
    qsizetype linesFitting(qsizetype first);
    // The caret one visual line up (-1) or down (+1), at the remembered x.
    qsizetype verticalMove(int direction);
    qsizetype visualLineEdge(bool end);
    qsizetype previousPosition(qsizetype position) const;
    qsizetype nextPosition(qsizetype position) const;
    void removeSelectionOr(qsizetype from, qsizetype to);
    void afterEdit(const TextStore::Change &change);

    TextStore *m_store = nullptr;
    QHash<qsizetype, std::shared_ptr<QTextLayout>> m_layouts;
    int m_layoutWidth = 0;
    qsizetype m_caret = 0;
    qsizetype m_anchor = 0;
    // The x the caret keeps while it moves up and down; -1 when it follows the caret.
    qreal m_goalX = -1;
    bool m_showHardSpaces = true;
    bool m_waiting = false;
    std::vector<std::unique_ptr<QEvent>> m_heldInput;
};
