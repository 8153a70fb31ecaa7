/*
 * Collects the window's keypad shortcuts once and then watches the application's key events for
 * them. A match is claimed at the shortcut override and run at the key press that follows.
 */
#include "app/keypadshortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeypadShortcuts::KeypadShortcuts(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    const QList<QAction *> actions = window->actions();
    for (QAction *action : actions) {
        const QKeySequence shortcut = action->shortcut();
        // Only the first key combination of a shortcut is looked at and kept.
        if (!shortcut.isEmpty() && (shortcut[0].keyboardModifiers() & Qt::KeypadModifier))
            m_shortcuts.append({shortcut[0], action});
    }
    // Ahead of every widget's own handling, including the text editor's.
    qApp->installEventFilter(this);
}

// Modifiers must match exactly. A disabled action is passed over, so its key goes on to the
// widget.
QAction *KeypadShortcuts::actionFor(const QKeyEvent *event) const
{
    for (const auto &[key, action] : m_shortcuts) {
        if (key == event->keyCombination() && action->isEnabled())
            return action;
    }
    return nullptr;
}

bool KeypadShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!(key->modifiers() & Qt::KeypadModifier))
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    // Keys in dialogs and other windows are left alone.
    if (!widget || widget->window() != m_window)
        return false;
    QAction *action = actionFor(key);
    if (!action)
        return false;
    event->accept();
    // The override comes before the press for the same key; triggering on both would run the
    // command twice.
    if (type == QEvent::KeyPress)
        action->trigger();
    return true;
}
