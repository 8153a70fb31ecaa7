#pragma once

class QPainter;
class QPlainTextEdit;

// Draws every hard space of the editor as a visible double low line over the text the
// editor has painted. The text itself keeps its hard spaces, so showing them costs no
// edit of a large notebook, keeps the undo history and changes nothing saved.
class HardSpaceMarks
{
public:
    explicit HardSpaceMarks(const QPlainTextEdit *editor);

    // Draws the marks of the lines shown, in the editor's viewport coordinates.
    void paint(QPainter &painter) const;

private:
    const QPlainTextEdit *m_editor = nullptr;
};
