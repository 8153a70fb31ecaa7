#include "storage/ui/documentstore.h"

#include "storage/ui/editortext.h"

#include <QTextDocument>

#include <algorithm>

namespace {

// How many units of each text a difference shows.
constexpr qsizetype ShownUnits = 40;

QString firstDifference(QStringView stored, QStringView document, qsizetype offset)
{
    const auto [storedAt, documentAt] =
        std::mismatch(stored.begin(), stored.end(), document.begin(), document.end());
    if (storedAt == stored.end() && documentAt == document.end())
        return {};
    const qsizetype at = storedAt - stored.begin();
    return QStringLiteral("the texts part at %1: the store has \"%2\", the document \"%3\"")
        .arg(offset + at)
        .arg(stored.sliced(at).first(std::min(ShownUnits, stored.size() - at)),
             document.sliced(at).first(std::min(ShownUnits, document.size() - at)));
}

} // namespace

DocumentStore::DocumentStore(const QTextDocument *document)
    : m_document(document)
{
    m_store.setText(DocumentText(document));
}

void DocumentStore::noteEdit(const NotebookEdit &edit)
{
    // The document reports emptying itself (replacing its whole text begins so) as a
    // change that counts its final block end too, one unit past the text, and a document
    // without a layout tells nothing of the text then put in: that, and a change it could
    // not place, is read whole once the change is over.
    if (m_stale)
        return;
    if (!edit.known || edit.position < 0 || edit.removedEnd() > m_store.length()
        || edit.position + edit.added > m_document->characterCount() - 1) {
        m_stale = true;
        return;
    }
    m_store.follow(edit.position, edit.removed,
                   DocumentPiece(m_document, edit.position, edit.position + edit.added));
}

const TextStore &DocumentStore::store() const
{
    if (m_stale) {
        m_store.setText(DocumentText(m_document));
        m_stale = false;
    }
    return m_store;
}

QString DocumentStore::difference(qsizetype near, qsizetype wholeUnits) const
{
    const TextStore &kept = store();
    const qsizetype length = m_document->characterCount() - 1;
    if (length <= wholeUnits)
        return firstDifference(kept.text(), DocumentText(m_document), 0);
    if (kept.length() != length)
        return QStringLiteral("the store holds %1 units, the document %2")
            .arg(kept.length())
            .arg(length);
    if (kept.lineCount() != m_document->blockCount())
        return QStringLiteral("the store holds %1 lines, the document %2")
            .arg(kept.lineCount())
            .arg(m_document->blockCount());
    near = std::clamp<qsizetype>(near, 0, length);
    const qsizetype line = kept.lineOf(near);
    const qsizetype from = kept.lineStart(std::max<qsizetype>(line - 1, 0));
    const qsizetype lastLine = std::min(line + 1, kept.lineCount() - 1);
    const qsizetype to = kept.lineStart(lastLine) + kept.lineLength(lastLine);
    return firstDifference(kept.text(from, to - from), DocumentPiece(m_document, from, to),
                           from);
}
