#include "storage/ui/loadinginput.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

// Qt GUI's own way for a key to reach the window's shortcuts as if it had just been
// typed (Qt Test's key clicks use it): true when a shortcut took the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep,
                                               ushort count);

namespace {

bool isKey(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool isMouse(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// Input other than keys and the mouse, kept the same way.
bool isOtherInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

} // namespace

LoadingInput::LoadingInput(QAbstractScrollArea *text, std::function<void()> firstLines)
    : m_text(text)
    , m_firstLines(std::move(firstLines))
{
    qApp->installEventFilter(this);
}

LoadingInput::~LoadingInput()
{
    release();
}

void LoadingInput::firstLinesIn()
{
    if (m_firstLines)
        m_firstLines();
}

void LoadingInput::yieldToWindow()
{
    // Timers and sockets wait too, where the platform lets them: what they would start
    // (a session ending, a change of the files seen, work put off to a timer) belongs
    // after the load.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers
                                    | QEventLoop::X11ExcludeTimers);
    // Only now is the scrolling done; the load may move the view later, the user not.
    if (m_scrollingNow && m_text) {
        m_scrolled = true;
        m_scrollingNow = false;
        m_vertical = m_text->verticalScrollBar()->value();
        m_horizontal = m_text->horizontalScrollBar()->value();
    }
}

void LoadingInput::release()
{
    if (!m_holding)
        return;
    m_holding = false;
    qApp->removeEventFilter(this);
    if (m_scrolled && m_text) {
        m_text->verticalScrollBar()->setValue(m_vertical);
        m_text->horizontalScrollBar()->setValue(m_horizontal);
    }
    // What is given may end the window, and this object with it.
    std::vector<Kept> kept = std::move(m_kept);
    const QPointer<QWidget> closing = m_closing;
    for (Kept &one : kept)
        give(one);
    if (closing)
        closing->close();
}

void LoadingInput::give(Kept &kept)
{
    QObject *receiver = kept.receiver;
    if (!receiver)
        return;
    QEvent *event = kept.event.get();
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (qt_sendShortcutOverrideEvent(receiver, key->timestamp(), key->key(),
                                         key->modifiers(), key->text(), key->isAutoRepeat(),
                                         ushort(key->count()))) {
            return;
        }
    }
    QCoreApplication::sendEvent(receiver, event);
}

bool LoadingInput::scrollsText(const QEvent *event) const
{
    QWidget *window = m_text->window();
    const auto *pointer = static_cast<const QSinglePointEvent *>(event);
    QWidget *under = window->childAt(window->mapFromGlobal(pointer->globalPosition().toPoint()));
    if (!under)
        return false;
    const auto within = [under](const QWidget *widget) {
        return widget == under || widget->isAncestorOf(under);
    };
    if (event->type() == QEvent::Wheel)
        return within(m_text) && !(pointer->modifiers() & Qt::ControlModifier);
    return within(m_text->verticalScrollBar()) || within(m_text->horizontalScrollBar());
}

bool LoadingInput::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_holding || !m_text)
        return false;
    QWidget *window = m_text->window();
    const QEvent::Type type = event->type();
    // Only the text's own window is held; a question asked meanwhile has its own.
    if (type == QEvent::ShortcutOverride || type == QEvent::InputMethod) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != window)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Taken as the focus widget's own key, so that no shortcut runs now; the key
            // itself is kept on its way to the window.
            event->accept();
            return true;
        }
        m_kept.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
    // Input reaches the window before its widgets: kept there, it is given back the same
    // way, and the window finds the focus widget, the widget under the mouse, double
    // clicks and context menus as it would have.
    if (!watched->isWindowType() || watched != window->windowHandle())
        return false;
    if (type == QEvent::Close) {
        m_closing = window;
        event->ignore();
        return true;
    }
    if (type == QEvent::Wheel) {
        // Scrolling anything else, or zooming, is not worth giving later.
        const bool scrolls = scrollsText(event);
        m_scrollingNow = m_scrollingNow || scrolls;
        return !scrolls;
    }
    // Nothing is dropped into a text that is not all there.
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        event->ignore();
        return true;
    }
    if (isMouse(type)) {
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (m_draggingBar || (type == QEvent::MouseButtonPress && scrollsText(event))) {
            m_draggingBar = mouse->buttons() != Qt::NoButton;
            m_scrollingNow = true;
            return false;
        }
        // Moving over the window without a button down changes nothing to give later.
        if (type == QEvent::MouseMove && mouse->buttons() == Qt::NoButton)
            return true;
    } else if (!isKey(type) && !isOtherInput(type) && type != QEvent::ContextMenu) {
        return false;
    }
    m_kept.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    return true;
}
