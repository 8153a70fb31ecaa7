/*
 * Pure arithmetic on sizes and positions: no widget is touched, and the caller applies what comes
 * back.
 */
#include "app/frame/framegeometry.h"

#include <algorithm>

namespace FrameGeometry {

ResizeZone ZoneAt(QPoint pos, QSize size, int margin)
{
    const int x = pos.x();
    const int y = pos.y();
    const int w = size.width();
    const int h = size.height();
    // The corner goes first because it overlaps both edges. In a 500 by 300 window with margin 5,
    // (490, 298) is Diagonal, as 490 > 485 and 298 > 295, while (490, 200) is None.
    if ((x > w - 3 * margin && y > h - margin) || (x > w - margin && y > h - 3 * margin))
        return ResizeZone::Diagonal;
    if (x > w - margin)
        return ResizeZone::Horizontal;
    if (y > h - margin)
        return ResizeZone::Vertical;
    return ResizeZone::None;
}

QSize DraggedSize(QSize size, QPoint pos, ResizeZone zone)
{
    const bool horizontal = zone == ResizeZone::Diagonal || zone == ResizeZone::Horizontal;
    const bool vertical = zone == ResizeZone::Diagonal || zone == ResizeZone::Vertical;
    // A drag to x = 300 gives the minimum of 480, while one to x = 200 leaves the width unchanged.
    if (horizontal && pos.x() > MinDragWidth)
        size.setWidth(std::max(pos.x(), MinWindowWidth));
    if (vertical && pos.y() > MinDragHeight)
        size.setHeight(pos.y());
    return size;
}

int NavigationWidthFor(int textAreaWidth, int windowWidth, int navigationWidth,
                       int chosenWidth)
{
    const int roomy = std::max(0, windowWidth - (MinWindowWidth + 1));
    if (textAreaWidth < MinTextAreaWidth)
        return roomy;
    // The inner maximum keeps the panel from shrinking here. With a window of 900, a panel of 300
    // and 450 chosen, roomy is 419 and so is the result.
    if (navigationWidth < chosenWidth)
        return std::min(chosenWidth, std::max(navigationWidth, roomy));
    return navigationWidth;
}

int ZoomIn(int points)
{
    return points < MaxZoomPoints ? points + 1 : points;
}

int ZoomOut(int points)
{
    return points > MinZoomPoints ? points - 1 : points;
}

} // namespace FrameGeometry
