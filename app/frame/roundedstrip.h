#pragma once

#include <QColor>
#include <QWidget>

// A thin bar drawn as a filled rounded rectangle, above and below the window's body.
class RoundedStrip : public QWidget
{
    Q_OBJECT

public:
    explicit RoundedStrip(const QColor &fill, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};
