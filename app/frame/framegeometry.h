#pragma once

#include <QPoint>
#include <QSize>

// Rules of the self-drawn window frame and the view zoom: which resize zone lies
// under the mouse, what a drag makes of the window size, the zoom limits.
namespace FrameGeometry {

constexpr int MinWindowWidth = 480;
// A drag applies a width only above this and a height only above MinDragHeight.
constexpr int MinDragWidth = 200;
constexpr int MinDragHeight = 80;
// Below this text-area width the navigation panel gives way.
constexpr int MinTextAreaWidth = 400;
constexpr int MinZoomPoints = 6;
constexpr int MaxZoomPoints = 26;
constexpr int DefaultEditorPoints = 10;
constexpr int DefaultTreePoints = 11;

enum class ResizeZone { None, Horizontal, Vertical, Diagonal };

// The zone under the mouse at (x, y), relative to a window of `size`, with resize
// zones `margin` pixels wide along the right and bottom edges; the corner zone
// reaches three margins along each edge.
ResizeZone ZoneAt(QPoint pos, QSize size, int margin);

// The window size after dragging zone `zone` to `pos` (relative to the window).
QSize DraggedSize(QSize size, QPoint pos, ResizeZone zone);

// The width the navigation panel, now `navigationWidth` wide, is to have. A text area
// narrower than MinTextAreaWidth narrows it to the window width less 481, but not below
// 0; a text area wide enough lets it grow back towards `chosenWidth` while the text
// area keeps that width.
int NavigationWidthFor(int textAreaWidth, int windowWidth, int navigationWidth,
                       int chosenWidth);

int ZoomIn(int points);
int ZoomOut(int points);

} // namespace FrameGeometry
