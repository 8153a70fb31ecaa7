#pragma once

class QDragMoveEvent;
class QDropEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

// A part of the program that reads the notebook editor's keys, clicks and drops. The
// editor offers each event to its inputs in the order NotebookEditor::setInputs was
// given, before its own handling; an input that answers true has taken the event: the
// inputs after it and the editor's own handling do not see it. An input that refuses an
// event calls ignore() on it before it answers true.
class EditorInput
{
public:
    virtual ~EditorInput() = default;

    virtual bool keyPress(QKeyEvent *) { return false; }
    virtual bool keyRelease(QKeyEvent *) { return false; }
    virtual bool focusIn(QFocusEvent *) { return false; }
    virtual bool mousePress(QMouseEvent *) { return false; }
    virtual bool mouseDoubleClick(QMouseEvent *) { return false; }
    virtual bool mouseRelease(QMouseEvent *) { return false; }
    virtual bool dragMove(QDragMoveEvent *) { return false; }
    virtual bool drop(QDropEvent *) { return false; }
};
