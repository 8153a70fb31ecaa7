#include "storage/ui/notebookdocument.h"

#include "storage/ui/addressindex.h"
#include "storage/ui/addressorder.h"
#include "storage/ui/documentstore.h"
#include "storage/ui/editortext.h"
#include "storage/ui/pieceslayout.h"
#include "storage/ui/sectionlines.h"
#include "storage/ui/steppieces.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

NotebookDocument::NotebookDocument(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_text(std::make_unique<EditorText>(document))
    , m_addresses(std::make_unique<AddressIndex>(document, *m_text))
    , m_sectionLines(std::make_unique<SectionLines>(document, *m_addresses))
    , m_addressOrder(std::make_unique<AddressOrder>(*m_addresses))
{
    if (qEnvironmentVariableIsSet("TARN_CHECK_STORE"))
        m_store = std::make_unique<DocumentStore>(document);
    connect(document, &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                m_changeNoted = true;
                announce({position, removed, added});
            });
    connect(document, &QTextDocument::contentsChanged, this, [this] {
        if (!m_changeNoted)
            deliver(NotebookEdit::Unknown());
        m_changeNoted = false;
        m_replayed.clear();
        checkStore();
    });
}

NotebookDocument::~NotebookDocument() = default;

bool NotebookDocument::hasUnsavedEdits() const
{
    // A back-up loaded or saved marks the text as at its file, so edits are counted from
    // the revision at the last load or save of the notebook itself.
    return m_modified || m_document->revision() != m_syncedRevision;
}

void NotebookDocument::noteSynced()
{
    m_modified = false;
    m_syncedRevision = m_document->revision();
}

void NotebookDocument::noteLoaded(const QString &name, const QString &text, bool canonical,
                                  const DiskState::Stamp &file, TextFile::FilePlaces places)
{
    if (m_store && m_store->store().text() != text)
        qFatal("The text a load handed over is not the document's text");
    m_addresses->reset(text);
    m_text->adopt(text);
    m_document->setModified(false);
    m_text->mark();
    m_storedFileName = canonical ? name : QString();
    m_storedFile = file;
    m_storedWithHardSpacesShown = false;
    m_storedPlaces = std::move(places);
    m_modified = false;
}

void NotebookDocument::noteStored(const QString &name, bool hardSpacesShown)
{
    m_storedFileName = name;
    m_storedFile = DiskState::Of(name);
    m_storedWithHardSpacesShown = hardSpacesShown;
    m_document->setModified(false);
    m_text->mark();
}

void NotebookDocument::noteUnsaved()
{
    m_document->setModified(true);
    m_modified = true;
}

bool NotebookDocument::holdsMarkedText(const QString &name, bool hardSpacesShown) const
{
    return !m_storedFileName.isEmpty() && m_storedFileName == name
           && hardSpacesShown == m_storedWithHardSpacesShown
           && DiskState::Of(name) == m_storedFile;
}

bool NotebookDocument::isStored(const QString &name, bool hardSpacesShown) const
{
    // The document is unmodified while its text is the one at the mark.
    return !m_document->isModified() && holdsMarkedText(name, hardSpacesShown);
}

void NotebookDocument::beginPieces()
{
    m_pieces = std::make_shared<QList<NotebookEdit>>();
    const QPointer<NotebookDocument> self(this);
    m_document->appendUndoItem(new StepPieces(m_pieces, [self](const QList<NotebookEdit> &edits) {
        if (self)
            self->m_replayed = edits;
    }));
}

void NotebookDocument::endPieces()
{
    m_pieces.reset();
}

void NotebookDocument::announce(const NotebookEdit &edit)
{
    if (m_pieces)
        m_pieces->append(edit);
    QList<NotebookEdit> pieces = std::exchange(m_replayed, {});
    if (pieces.size() < 2 || NotebookEdit::Spanning(pieces) != edit
        || !NotebookEdit::SortByPlace(pieces)) {
        deliver(edit);
        return;
    }
    // Each piece is counted in the text the ones before it leave, which is the text as
    // it is now up to the next piece; the views that read the lines around a piece read
    // the document as it is now, so a line must not hold two pieces.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const NotebookEdit &piece = pieces.at(i);
        if (m_document->findBlock(piece.position + piece.added)
            == m_document->findBlock(pieces.at(i + 1).position)) {
            deliver(edit);
            return;
        }
    }
    if (auto *layout = qobject_cast<PiecesLayout *>(m_document->documentLayout()))
        layout->expectPieces(edit, pieces);
    // The kept views follow every piece before anyone reads them: between two pieces
    // they would stand for a text the document no longer has.
    for (const NotebookEdit &piece : std::as_const(pieces))
        follow(piece);
    for (const NotebookEdit &piece : std::as_const(pieces))
        emit edited(piece);
}

void NotebookDocument::deliver(const NotebookEdit &edit)
{
    follow(edit);
    emit edited(edit);
}

void NotebookDocument::follow(const NotebookEdit &edit)
{
    m_modified = true;
    m_text->noteEdit(edit);
    m_addresses->noteEdit(edit);
    m_sectionLines->noteEdit(edit);
    if (m_store) {
        m_store->noteEdit(edit);
        m_lastEdit = edit;
    }
}

void NotebookDocument::checkStore() const
{
    if (!m_store)
        return;
    const QString difference = m_store->difference(m_lastEdit.position);
    if (!difference.isEmpty()) {
        qFatal("The text store no longer holds the document's text after a change ending "
               "with the edit (%d, %d, %d, %s): %s",
               m_lastEdit.position, m_lastEdit.removed, m_lastEdit.added,
               m_lastEdit.known ? "known" : "unknown", qPrintable(difference));
    }
}
