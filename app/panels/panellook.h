#pragma once

#include <QColor>

class QHBoxLayout;
class QString;
class QWidget;

// The look the window's panels share: plain coloured backgrounds and the light-grey
// caption bars above the tree and the editor.
namespace PanelLook {

inline constexpr int CaptionBarHeight = 25;
inline const QColor CaptionGrey(220, 220, 220);
inline const QColor Silver(192, 192, 192);

// Black on a light background, white on a dark one.
QColor InkOn(const QColor &background);

// Gives `widget` a plain background of `colour`, and text in the ink for it.
void Fill(QWidget *widget, const QColor &colour);

// Makes `bar` a caption bar named `name` and returns its horizontal layout, which
// has no margins or spacing.
QHBoxLayout *MakeCaptionBar(QWidget *bar, const QString &name);

} // namespace PanelLook
