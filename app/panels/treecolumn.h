#pragma once

#include <QWidget>

class ContentModel;
class ContentTreeView;
class QLabel;

// The navigation column `pnlLCnt`: its caption bar (which also moves the window), the
// shown tree `tvCntText` and the hidden raw node tree `tvCntData` behind it.
class TreeColumn : public QWidget
{
    Q_OBJECT

public:
    explicit TreeColumn(QWidget *parent = nullptr);

    QWidget *pnlCntTitle() const { return m_captionBar; }
    QLabel *lblCnt() const { return m_caption; }
    ContentTreeView *tvCntText() const { return m_view; }
    // One model holds both texts of every node: the raw tree and the shown captions.
    ContentModel *tvCntData() const { return m_data; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget *m_captionBar = nullptr;
    QLabel *m_caption = nullptr;
    ContentTreeView *m_view = nullptr;
    ContentModel *m_data = nullptr;
};
