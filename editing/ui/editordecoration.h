#pragma once

class QMenu;
class QPainter;
class QPoint;

// What draws over the notebook editor's text and adds its own entries to the editor's
// popup menu (the spelling marks and their suggestions). What it draws never enters the
// text: it changes no character, no undo step, nothing saved.
class EditorDecoration
{
public:
    virtual ~EditorDecoration() = default;

    // Draws over the lines shown, in the editor's viewport coordinates, after the text.
    virtual void paint(QPainter &painter) = 0;
    // Puts entries at the top of `menu`, the popup for a right click at `position` in the
    // viewport.
    virtual void extendMenu(QMenu &menu, const QPoint &position) = 0;
};
