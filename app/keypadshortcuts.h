#pragma once

#include <QKeyCombination>
#include <QList>
#include <QObject>

#include <utility>

class QAction;
class QKeyEvent;
class QWidget;

// Runs the window's keypad shortcuts, as they stand when it is made (Ctrl + keypad plus, minus, star; Ctrl+Alt +
// keypad digits). Qt's shortcut matching on X11 looks the key up without the keypad
// flag, so a shortcut registered with it never fires there and the key types its
// character instead. Keys arrive with the flag on every platform, so they are matched
// here, ahead of the shortcut map: the override is taken, and the key press runs the
// command.
class KeypadShortcuts : public QObject
{
    Q_OBJECT

public:
    explicit KeypadShortcuts(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *actionFor(const QKeyEvent *event) const;

    QWidget *m_window = nullptr;
    QList<std::pair<QKeyCombination, QAction *>> m_shortcuts;
};
