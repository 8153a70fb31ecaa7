#pragma once

#include <QString>

class QPlainTextEdit;

// Caret routines of a multi-line editor. Lines count from 0; positions are the
// editor's own (a line break counts one).
namespace EditorCaret {

// The line holding the caret as the editor shows it: with word wrap on, the
// displayed line.
QString CaretLine(const QPlainTextEdit *editor);

// Puts the caret at `column` of `line`. A line past the end means the last line and a
// column past the end of its line means the end of that line.
void CaretToLineColumn(QPlainTextEdit *editor, int column, int line);

} // namespace EditorCaret
