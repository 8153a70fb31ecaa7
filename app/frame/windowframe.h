#pragma once

#include "app/frame/framegeometry.h"

#include <QObject>
#include <QPoint>
#include <QRegion>

class QWidget;

// The self-drawn frame of a borderless window: the rounded shape, moving by the
// title bars, resizing by the right and bottom margins with their cursors, and
// maximise/restore. The window system does the move or resize where it can.
class WindowFrame : public QObject
{
    Q_OBJECT

public:
    WindowFrame(QWidget *window, int resizeMargin);

    // Dragging `handle` with the left button moves the window.
    void addMoveHandle(QWidget *handle);
    // A double click on `handle` maximises or restores the window.
    void addMaximizeHandle(QWidget *handle);

    // Applies the rounded window shape (`WinRefresh`).
    void refresh();
    void toggleMaximized();

    QRegion windowRegion() const { return m_windowRegion; }
    int resizeMargin() const { return m_resizeMargin; }
    bool dragActive() const { return m_dragActive; }

signals:
    // The window was maximised or restored by the user.
    void maximizeToggled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool windowMouseEvent(QEvent *event);
    bool moveHandleEvent(QEvent *event);

    QWidget *m_window = nullptr;
    int m_resizeMargin = 4;
    QRegion m_windowRegion;
    bool m_dragActive = false;
    bool m_moving = false;
    bool m_overrideCursor = false;
    QPoint m_dragOrigin;
    FrameGeometry::ResizeZone m_zone = FrameGeometry::ResizeZone::None;
    QList<QWidget *> m_moveHandles;
    QList<QWidget *> m_maximizeHandles;
};
