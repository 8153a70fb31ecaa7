#include "storage/editortext.h"

#include <QTextDocument>

QString DocumentText(const QTextDocument *document)
{
    // The raw text keeps hard spaces but separates blocks with U+2029; a soft line
    // break typed as Shift+Enter is U+2028. Both are one line break in the file.
    QString text = document->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

EditorText::EditorText(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    connect(document, &QTextDocument::contentsChanged, this, [this] { m_stale = true; });
}

const QString &EditorText::text() const
{
    if (m_stale) {
        m_text = DocumentText(m_document);
        m_stale = false;
    }
    return m_text;
}
