#pragma once

#include "storage/notebookedit.h"

#include <QList>
#include <QPlainTextDocumentLayout>

// The plain-text layout of the notebook's editor, which lays out again only the pieces of
// an undo step edited in several places (see NotebookDocument::beginPieces) when the
// document announces the step as one change from its first place to its last: the lines
// between the pieces keep their layouts, and a large notebook is not walked line by line.
class PiecesLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    explicit PiecesLayout(QTextDocument *document);

    // The change the document is announcing is `whole`, made of `pieces`: in text order,
    // each counted in the text the ones before it leave, no line holding two of them.
    void expectPieces(const NotebookEdit &whole, const QList<NotebookEdit> &pieces);

    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    NotebookEdit m_whole;
    QList<NotebookEdit> m_pieces;
};
