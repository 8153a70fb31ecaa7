#include "storage/ui/editortext.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

void toLineBreaks(QString &text)
{
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
}

} // namespace

QString DocumentText(const QTextDocument *document)
{
    // The raw text keeps hard spaces but separates blocks with U+2029; a soft line
    // break typed as Shift+Enter is U+2028. Both are one line break in the file.
    QString text = document->toRawText();
    toLineBreaks(text);
    return text;
}

EditorText::EditorText(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
{
    connect(document, &QTextDocument::contentsChange, this, &EditorText::noteChange);
    connect(document, &QTextDocument::contentsChanged, this, &EditorText::noteChanged);
}

EditorText &EditorText::of(QTextDocument *document)
{
    auto *text = document->findChild<EditorText *>(QString(), Qt::FindDirectChildrenOnly);
    if (!text)
        text = new EditorText(document, document);
    return *text;
}

void EditorText::noteChange(int position, int removed, int added)
{
    m_changeNoted = true;
    if (m_stale)
        return;
    if (!m_dirty) {
        m_dirty = true;
        m_dirtyFrom = position;
        m_dirtyTo = position;
        m_growth = 0;
    }
    // Widen the window to hold the change; positions are the document's before it.
    const qsizetype documentTo = qMax(m_dirtyTo + m_growth, qsizetype(position) + removed);
    m_dirtyFrom = qMin(m_dirtyFrom, qsizetype(position));
    m_dirtyTo = documentTo - m_growth;
    m_growth += added - removed;
    // A change reaching past the cached text (replacing the whole document counts its
    // final block end too) is simply read again whole.
    if (position < 0 || m_dirtyTo > m_text.size())
        m_stale = true;
}

void EditorText::noteChanged()
{
    // A document without a layout announces no ranges; then the whole text is read again.
    if (!m_changeNoted)
        m_stale = true;
    m_changeNoted = false;
}

const QString &EditorText::text() const
{
    const qsizetype length = m_document->characterCount() - 1;
    if (!m_stale && m_dirty) {
        m_dirty = false;
        if (m_text.size() + m_growth == length) {
            QTextCursor cursor(m_document);
            cursor.setPosition(int(m_dirtyFrom));
            cursor.setPosition(int(m_dirtyTo + m_growth), QTextCursor::KeepAnchor);
            QString piece = cursor.selectedText();
            toLineBreaks(piece);
            m_text.replace(m_dirtyFrom, m_dirtyTo - m_dirtyFrom, piece);
        } else {
            m_stale = true;
        }
    }
    if (m_stale) {
        m_text = DocumentText(m_document);
        m_stale = false;
        m_dirty = false;
    }
    return m_text;
}
