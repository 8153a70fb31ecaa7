/*
 * Paints a bar 8 pixels high across whatever width it is given.
 */
#include "app/frame/roundedstrip.h"

#include <QPainter>

RoundedStrip::RoundedStrip(const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
{
    setFixedHeight(8);
}

void RoundedStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(m_fill);
    // The 2-pixel pen is centred on its path, so the inset of 1 keeps the outline inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
}
