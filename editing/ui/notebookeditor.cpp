#include "editing/ui/notebookeditor.h"

#include <QMimeData>
#include <QTextCursor>

const QString NotebookEditor::TextMimeType =
    QStringLiteral("application/x-tarn-notepad-text");

namespace {

// Line breaks of other programs' text ("\r\n", "\r") as the editor writes them.
QString withLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

NotebookEditor::NotebookEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

void NotebookEditor::setConversions(Conversion toStored, Conversion toEditor)
{
    m_toStored = std::move(toStored);
    m_toEditor = std::move(toEditor);
}

QString NotebookEditor::selectedStoredText() const
{
    // The document ends its lines with U+2029 and breaks a line typed with Shift+Enter
    // with U+2028; the file has one line break for either.
    QString text = textCursor().selectedText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return m_toStored ? m_toStored(std::move(text)) : text;
}

QMimeData *NotebookEditor::createMimeDataFromSelection() const
{
    if (!textCursor().hasSelection())
        return nullptr;
    const QString text = selectedStoredText();
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(TextMimeType, text.toUtf8());
    return data;
}

bool NotebookEditor::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(TextMimeType) || source->hasText()
           || QPlainTextEdit::canInsertFromMimeData(source);
}

void NotebookEditor::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly())
        return;
    QString text;
    if (source->hasFormat(TextMimeType)) {
        text = QString::fromUtf8(source->data(TextMimeType));
    } else if (source->hasText()) {
        text = withLineFeeds(source->text());
    } else {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    if (m_toEditor)
        text = m_toEditor(std::move(text));

    // One undo step, whatever the text holds.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}
