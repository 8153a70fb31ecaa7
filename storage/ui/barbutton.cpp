#include "storage/ui/barbutton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

BarButton::BarButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
}

void BarButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.palette.setColor(QPalette::Button, option.palette.color(QPalette::Window));
    option.palette.setColor(QPalette::ButtonText, option.palette.color(QPalette::WindowText));
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
