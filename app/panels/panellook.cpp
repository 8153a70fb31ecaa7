#include "app/panels/panellook.h"

#include <QHBoxLayout>
#include <QWidget>

namespace PanelLook {

void Fill(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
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
