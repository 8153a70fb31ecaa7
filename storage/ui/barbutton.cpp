/*
 * Draws a tool button, and tints a label, with colours from the palette of the widget found by one
 * shared walk up the parents; the button repeats the walk at each paint, while a label keeps its
 * colour until asked again.
 */
#include "storage/ui/barbutton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

BarButton::BarButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
}

const QWidget *BarButton::Background(const QWidget *widget)
{
    const QWidget *shown = widget;
    // Stops at a window even if it has a parent: a dialog's parent is another window, not its
    // backdrop. `widget` must not be null.
    while (!shown->autoFillBackground() && !shown->isWindow() && shown->parentWidget())
        shown = shown->parentWidget();
    return shown;
}

void BarButton::InkFromBackground(QWidget *label)
{
    const QColor ink = Background(label->parentWidget() ? label->parentWidget() : label)
                           ->palette()
                           .color(QPalette::WindowText);
    // Set on the label itself: a style sheet above it would keep a parent's colours from
    // reaching it.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
}

void BarButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QPalette &bar = Background(parentWidget() ? parentWidget() : this)->palette();
    // Only this paint's option is changed; setting the widget's own palette here would request
    // another repaint.
    option.palette.setColor(QPalette::Button, bar.color(QPalette::Window));
    option.palette.setColor(QPalette::ButtonText, bar.color(QPalette::WindowText));
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
