/*
 * Keeps the pieces given to expectPieces() for the next documentChanged(), which passes them to
 * Qt's layout one by one if the announced range equals the expected whole.
 */
#include "storage/ui/pieceslayout.h"

PiecesLayout::PiecesLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

void PiecesLayout::expectPieces(const NotebookEdit &whole, const QList<NotebookEdit> &pieces)
{
    m_whole = whole;
    m_pieces = pieces;
}

void PiecesLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // Whichever change comes next uses the pieces up, matching or not, so none linger for a later
    // one.
    const QList<NotebookEdit> pieces = std::exchange(m_pieces, {});
    if (pieces.isEmpty() || m_whole != NotebookEdit{from, charsRemoved, charsAdded}) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    // Each piece stands where the document now has it, the text between them unchanged.
    for (const NotebookEdit &piece : pieces)
        QPlainTextDocumentLayout::documentChanged(piece.position, piece.removed, piece.added);
}
