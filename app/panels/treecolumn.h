#pragma once

#include "app/rawnodetree.h"

#include <QWidget>

class QLabel;
class QStandardItemModel;
class QTreeView;

// The navigation column `pnlLCnt`: its caption bar (which also moves the window), the
// shown tree `tvCntText` and the hidden raw node tree `tvCntData` behind it.
class TreeColumn : public QWidget
{
    Q_OBJECT

public:
    explicit TreeColumn(QWidget *parent = nullptr);

    QWidget *pnlCntTitle() const { return m_captionBar; }
    QLabel *lblCnt() const { return m_caption; }
    QTreeView *tvCntText() const { return m_view; }
    RawNodeTree &tvCntData() { return m_data; }
    const RawNodeTree &tvCntData() const { return m_data; }

    // Rebuilds the shown tree from the raw node tree.
    void rebuildShownTree();

    QSize sizeHint() const override;

private:
    QWidget *m_captionBar = nullptr;
    QLabel *m_caption = nullptr;
    QTreeView *m_view = nullptr;
    QStandardItemModel *m_model = nullptr;
    RawNodeTree m_data;
};
