#pragma once

#include <QObject>

class MainForm;
class QAction;
class QKeySequence;
class QWidget;

// Keys beside the window's own, so that every command can be reached from the keyboard
// on a desktop whose window manager takes Alt+click and Alt+Space, and on a keyboard
// without a numeric keypad: F10 opens the program menu, Delete deletes the selected tree
// item (as keypad minus does), Shift+Ctrl+P switches the section protection,
// Shift+Ctrl+H shows or hides the hard spaces (as Alt+Space does), Escape in the editor
// closes the results list, and Ctrl+Tab (Shift+Ctrl+Tab) leaves a multi-line field that
// takes Tab as text.
class DesktopKeys : public QObject
{
    Q_OBJECT

public:
    explicit DesktopKeys(MainForm *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addKey(QWidget *owner, const char *name, const QKeySequence &key,
                    Qt::ShortcutContext context);

    QWidget *m_results = nullptr;
    QAction *m_closeResults = nullptr;
};
