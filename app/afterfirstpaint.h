#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Runs a piece of work once, as soon as a window just shown is on the screen and painted:
// right after its first expose has been handled, or after a while when none comes (a
// window started minimised). Work that holds the event loop then leaves the window drawn
// rather than blank. Owned by the window; the work never runs once the window is gone.
class AfterFirstPaint : public QObject
{
    Q_OBJECT

public:
    static constexpr int LongestWaitMs = 500;

    // `window` must have been shown.
    AfterFirstPaint(QWidget *window, std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void run();

    QWidget *m_window = nullptr;
    std::function<void()> m_work;
    QTimer m_fallback;
    bool m_queued = false;
};
