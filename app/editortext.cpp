/*
 * Reads the document's raw text, where U+2029 separates the paragraphs, and turns those separators
 * into line feeds.
 */
#include "app/editortext.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace EditorText {

QString PlainText(const QPlainTextEdit *editor)
{
    QString text = editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace EditorText
