#include "storage/ui/editortext.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {

// The longest stretch read ahead of an edit after it, in units.
constexpr qsizetype ShortStretch = 1 << 16;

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

QString DocumentPiece(const QTextDocument *document, qsizetype from, qsizetype to)
{
    QString piece;
    piece.reserve(to - from);
    // Each block is its text and then one separator, which the last block's end is not.
    for (QTextBlock block = document->findBlock(int(from)); block.isValid() && block.position() < to;
         block = block.next()) {
        const qsizetype start = block.position();
        const QString text = block.text();
        const qsizetype end = start + text.size();
        const qsizetype first = std::max(from, start);
        const qsizetype last = std::min(to, end);
        if (last > first)
            piece += QStringView(text).sliced(first - start, last - first);
        if (end >= from && end < to)
            piece += u'\n';
    }
    toLineBreaks(piece);
    return piece;
}

TextFile::TextPieces DocumentPieces(const QTextDocument *document, qsizetype offset)
{
    return {document->characterCount() - 1 - offset,
            [document, offset](qsizetype from, qsizetype to, QString &holder) {
                holder = DocumentPiece(document, offset + from, offset + to);
                return QStringView(holder);
            }};
}

EditorText::EditorText(QTextDocument *document)
    : m_document(document)
{
}

void EditorText::Changes::note(const NotebookEdit &edit)
{
    if (!known)
        return;
    if (!edit.known) {
        known = false;
        return;
    }
    const int position = edit.position;
    const int removed = edit.removed;
    const int added = edit.added;
    if (!changed) {
        changed = true;
        from = position;
        to = position;
        growth = 0;
    }
    // Widen the window to hold the change; positions are the document's before it.
    const qsizetype documentTo = qMax(to + growth, qsizetype(position) + removed);
    from = qMin(from, qsizetype(position));
    to = documentTo - growth;
    growth += added - removed;
    // A change reaching past the text (replacing the whole document counts its final
    // block end too) leaves nothing known.
    if (position < 0 || to > length)
        known = false;
}

void EditorText::noteEdit(const NotebookEdit &edit)
{
    // An edit after the stretch still to be read leaves that stretch as it was: read
    // while it is short, it does not join the edit into one window reaching over all the
    // unchanged text between them (the pieces of a new note undone are the note and the
    // end of the text). A copy of the text held elsewhere is not made to part from it.
    if (edit.known && m_sinceRead.known && m_sinceRead.changed && m_text.isDetached()
        && edit.position > m_sinceRead.to + m_sinceRead.growth
        && m_sinceRead.to + m_sinceRead.growth - m_sinceRead.from <= ShortStretch) {
        m_text.replace(m_sinceRead.from, m_sinceRead.to - m_sinceRead.from,
                       DocumentPiece(m_document, m_sinceRead.from,
                                     m_sinceRead.to + m_sinceRead.growth));
        m_sinceRead.restart(m_text.size());
    }
    m_sinceRead.note(edit);
    m_sinceMark.note(edit);
}

void EditorText::adopt(const QString &text)
{
    if (text.size() != m_document->characterCount() - 1)
        return;
    m_text = text;
    m_sinceRead.restart(m_text.size());
}

const QString &EditorText::text() const
{
    const qsizetype length = m_document->characterCount() - 1;
    if (m_sinceRead.known && m_sinceRead.changed) {
        // The raw text comes out of the document several times faster than its blocks'
        // texts, so a stretch of more than a quarter of the text is read with the rest.
        const qsizetype stretch = m_sinceRead.to + m_sinceRead.growth - m_sinceRead.from;
        if (m_text.size() + m_sinceRead.growth == length && stretch <= length / 4) {
            m_text.replace(m_sinceRead.from, m_sinceRead.to - m_sinceRead.from,
                           DocumentPiece(m_document, m_sinceRead.from,
                                         m_sinceRead.to + m_sinceRead.growth));
        } else {
            m_sinceRead.known = false;
        }
    }
    if (!m_sinceRead.known)
        m_text = DocumentText(m_document);
    m_sinceRead.restart(m_text.size());
    return m_text;
}

void EditorText::mark()
{
    m_sinceMark.restart(m_document->characterCount() - 1);
}

std::optional<NotebookFiles::ChangedStretch> EditorText::changedSinceMark() const
{
    const qsizetype length = m_document->characterCount() - 1;
    if (!m_sinceMark.known || m_sinceMark.length + m_sinceMark.growth != length)
        return std::nullopt;
    if (!m_sinceMark.changed)
        return NotebookFiles::ChangedStretch{length, length, length};
    return NotebookFiles::ChangedStretch{m_sinceMark.from, m_sinceMark.to + m_sinceMark.growth,
                                         m_sinceMark.to};
}
