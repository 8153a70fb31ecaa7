#pragma once

#include <QObject>

class MainMenus;
class QAbstractScrollArea;
class QWidget;

// The text size commands: zoom in, out and back to the default size, for the tree when
// it has the focus and for the editor otherwise. They run from their menu entries (the
// keypad keys), from Ctrl+plus, Ctrl+minus and Ctrl+0 on the main keyboard, and from
// Ctrl + the mouse wheel over the tree or the editor, which then zooms the one under the
// mouse.
class ZoomCommands : public QObject
{
    Q_OBJECT

public:
    ZoomCommands(QWidget *window, MainMenus *menus, QAbstractScrollArea *editor,
                 QAbstractScrollArea *tree);

    void zoomIn(QWidget *target);
    void zoomOut(QWidget *target);
    void zoomDefault(QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *focused() const;
    void addKeys(QWidget *window, MainMenus *menus);

    QAbstractScrollArea *m_editor = nullptr;
    QAbstractScrollArea *m_tree = nullptr;
    // Wheel turn not yet zoomed: a touchpad turns in small parts of a notch.
    int m_wheelRest = 0;
};
