#pragma once

#include "storage/notebookedit.h"
#include "storage/textstore.h"

#include <QString>

class QTextDocument;

// The text of a QTextDocument kept beside it in a TextStore, in the notebook's form (hard
// spaces kept, lines broken by '\n'), following the document's edits: only the stretch an
// edit added is read from the document.
class DocumentStore
{
public:
    explicit DocumentStore(const QTextDocument *document);

    // Follows an edit the document has just made (for the pieces of one undo step, the
    // document's text up to the next piece must be as the piece left it).
    void noteEdit(const NotebookEdit &edit);

    // The text; read whole from the document first after an edit that could not be
    // followed, so not to be asked for while the document is in the middle of a change.
    const TextStore &store() const;

    // Where the store's text first differs from the document's, told for a reader; empty
    // while the two are the same. Reads the whole text of a document up to `wholeUnits`
    // long; of a longer one, its length, line count and the lines around `near`.
    QString difference(qsizetype near = 0, qsizetype wholeUnits = 1 << 20) const;

private:
    const QTextDocument *m_document = nullptr;
    mutable TextStore m_store;
    // An edit could not be followed: the text is read whole when next asked for.
    mutable bool m_stale = false;
};
