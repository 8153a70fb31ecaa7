#pragma once

#include <QToolButton>

// A flat button of a self-drawn bar (the "x" that closes a panel): it draws its text in
// the bar's text colour on the bar's background, so it reads like the bar's labels
// whatever colours the desktop's palette gives buttons.
class BarButton : public QToolButton
{
    Q_OBJECT

public:
    explicit BarButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
