/*
 * Gives a borderless window its rounded mask and lets the mouse move, resize and maximise it. One
 * event filter serves the window and its handles: events of the window go to windowMouseEvent(),
 * those of move handles to moveHandleEvent(), and a double click on a maximise handle to
 * toggleMaximized(). Moves and resizes are first offered to the window system, and the manual drag
 * runs only when that is refused. Both kinds of drag share m_dragActive.
 */
#include "app/frame/windowframe.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QWidget>
#include <QWindow>

namespace {

// The diameter of a corner: refresh() halves it to a radius of 7.
constexpr int CornerSize = 14;

Qt::CursorShape cursorFor(FrameGeometry::ResizeZone zone)
{
    switch (zone) {
    case FrameGeometry::ResizeZone::Diagonal:
        return Qt::SizeFDiagCursor;
    case FrameGeometry::ResizeZone::Horizontal:
        return Qt::SizeHorCursor;
    case FrameGeometry::ResizeZone::Vertical:
        return Qt::SizeVerCursor;
    case FrameGeometry::ResizeZone::None:
        break;
    }
    return Qt::ArrowCursor;
}

// Only the right and bottom edges are ever named, so the window's top left corner stays where it
// is during a resize.
Qt::Edges edgesFor(FrameGeometry::ResizeZone zone)
{
    switch (zone) {
    case FrameGeometry::ResizeZone::Diagonal:
        return Qt::RightEdge | Qt::BottomEdge;
    case FrameGeometry::ResizeZone::Horizontal:
        return Qt::RightEdge;
    case FrameGeometry::ResizeZone::Vertical:
        return Qt::BottomEdge;
    case FrameGeometry::ResizeZone::None:
        break;
    }
    return {};
}

} // namespace

WindowFrame::WindowFrame(QWidget *window, int resizeMargin)
    : QObject(window)
    , m_window(window)
    , m_resizeMargin(resizeMargin)
{
    // Without tracking, moves arrive only while a button is held, and the resize cursor would not
    // show on hovering.
    m_window->setMouseTracking(true);
    m_window->installEventFilter(this);
}

void WindowFrame::addMoveHandle(QWidget *handle)
{
    m_moveHandles.append(handle);
    handle->installEventFilter(this);
}

void WindowFrame::addMaximizeHandle(QWidget *handle)
{
    m_maximizeHandles.append(handle);
    handle->installEventFilter(this);
}

// The mask does not follow the window's size, so this has to run again after every change of it.
void WindowFrame::refresh()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, m_window->width() - 1, m_window->height() - 1),
                        CornerSize / 2.0, CornerSize / 2.0);
    m_windowRegion = QRegion(path.toFillPolygon().toPolygon());
    m_window->setMask(m_windowRegion);
    m_window->update();
}

void WindowFrame::toggleMaximized()
{
    if (m_window->isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
    refresh();
    emit maximizeToggled();
}

bool WindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize)
            refresh();
        return windowMouseEvent(event);
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::MouseButtonDblClick && m_maximizeHandles.contains(widget)) {
        // The double click ends any drag its presses began, so moving on with the button still
        // down does not drag the window.
        m_dragActive = false;
        m_moving = false;
        toggleMaximized();
        return true;
    }
    if (m_moveHandles.contains(widget))
        return moveHandleEvent(event);
    return false;
}

bool WindowFrame::windowMouseEvent(QEvent *event)
{
    using FrameGeometry::ResizeZone;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (!m_dragActive) {
            m_zone = FrameGeometry::ZoneAt(pos, m_window->size(), m_resizeMargin);
            // Hovering only picks the cursor; returning false lets the window have the event as
            // well.
            m_window->setCursor(cursorFor(m_zone));
            return false;
        }
        if (m_zone == ResizeZone::None)
            return false;
        m_window->resize(FrameGeometry::DraggedSize(m_window->size(), pos, m_zone));
        refresh();
        // Override cursors form a stack. One is pushed per drag, since the release pops just one.
        if (!m_overrideCursor) {
            QApplication::setOverrideCursor(cursorFor(m_zone));
            m_overrideCursor = true;
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        m_zone = FrameGeometry::ZoneAt(pos, m_window->size(), m_resizeMargin);
        if (m_zone == ResizeZone::None)
            return false;
        QWindow *handle = m_window->windowHandle();
        // When the system takes over, m_dragActive stays false, because the release that would
        // clear it may never arrive here.
        if (handle && handle->startSystemResize(edgesFor(m_zone)))
            return true;
        m_dragActive = true;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragActive)
            return false;
        m_dragActive = false;
        m_window->setCursor(Qt::ArrowCursor);
        if (m_overrideCursor) {
            QApplication::restoreOverrideCursor();
            m_overrideCursor = false;
        }
        return true;
    default:
        return false;
    }
}

bool WindowFrame::moveHandleEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_dragActive = true;
        m_moving = false;
        // The origin is in the handle's own coordinates, which travel with the window.
        m_dragOrigin = mouse->position().toPoint();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragActive)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        // The distance is across plus down: with a drag distance of 10, 6 and 3 make 9 and still
        // count as a click.
        if (!m_moving) {
            // A press alone, or the first half of a double click, moves nothing.
            if ((pos - m_dragOrigin).manhattanLength() < QApplication::startDragDistance())
                return true;
            m_moving = true;
            // A maximised window goes back to its normal size before it is dragged, and needs the
            // mask for that size.
            if (m_window->isMaximized()) {
                m_window->showNormal();
                refresh();
            }
            QWindow *window = m_window->windowHandle();
            if (window && window->startSystemMove()) {
                // The system now owns the pointer and may swallow the release, so the drag is
                // closed here.
                m_dragActive = false;
                m_moving = false;
                return true;
            }
        }
        // Moves by what the pointer gained on the handle. With origin (50, 10), pointer (57, 12)
        // and the window at (100, 100), it goes to (107, 102), which brings the pointer back to
        // (50, 10) on the handle.
        m_window->move(m_window->pos() - (m_dragOrigin - pos));
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Letting go of another button does not end a drag made with the left one.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        m_dragActive = false;
        m_moving = false;
        return true;
    default:
        return false;
    }
}
