/*
 * Holds one function back until its window has been exposed, with a timer as the second way in.
 * The constructor arms the timer, then either queues run() for a window already exposed or filters
 * the native window's events for the expose. Whichever path arrives first does the work, and later
 * arrivals find m_work empty.
 */
#include "app/afterfirstpaint.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

AfterFirstPaint::AfterFirstPaint(QWidget *window, std::function<void()> work)
    : QObject(window)
    , m_window(window)
    , m_work(std::move(work))
{
    m_fallback.setSingleShot(true);
    connect(&m_fallback, &QTimer::timeout, this, &AfterFirstPaint::run);
    m_fallback.start(LongestWaitMs);
    QWindow *handle = window->windowHandle();
    if (handle && handle->isExposed())
        QMetaObject::invokeMethod(this, &AfterFirstPaint::run, Qt::QueuedConnection);
    else if (handle)
        handle->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // The window paints while it handles the expose; the work runs right after that.
    if (event->type() == QEvent::Expose && !m_queued) {
        if (auto *handle = qobject_cast<QWindow *>(watched); handle && handle->isExposed()) {
            m_queued = true;
            QMetaObject::invokeMethod(this, &AfterFirstPaint::run, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void AfterFirstPaint::run()
{
    if (!m_work)
        return;
    m_fallback.stop();
    if (QWindow *handle = m_window->windowHandle())
        handle->removeEventFilter(this);
    const std::function<void()> work = std::move(m_work);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly, and
    // before the call, in case the work spins an event loop that delivers a second run().
    m_work = nullptr;
    work();
}
