#include "app/panels/panellook.h"

#include <QHBoxLayout>
#include <QWidget>

namespace PanelLook {

void Fill(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    // Labels on the panel take their ink from the panel's own colour, never from the
    // desktop's palette, whose text colour may be meant for a dark background.
    palette.setColor(QPalette::WindowText, InkOn(colour));
    widget->setPalette(palette);
}

QColor InkOn(const QColor &background)
{
    return background.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

QHBoxLayout *MakeCaptionBar(QWidget *bar, const QString &name)
{
    bar->setObjectName(name);
    bar->setFixedHeight(CaptionBarHeight);
    Fill(bar, CaptionGrey);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace PanelLook
