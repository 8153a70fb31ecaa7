#pragma once

#include <QString>

class QPlainTextEdit;

namespace EditorText {

// The editor's whole text with '\n' line breaks and every character as typed.
// (QPlainTextEdit::toPlainText turns hard spaces into ordinary ones.)
QString PlainText(const QPlainTextEdit *editor);

} // namespace EditorText
