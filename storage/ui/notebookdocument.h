#pragma once

#include "storage/diskstate.h"
#include "storage/notebookedit.h"
#include "storage/textfile.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class AddressIndex;
class AddressOrder;
class DocumentStore;
class EditorText;
class QTextDocument;
class SectionLines;

// The notebook's text document, what the notebook's files hold of it, whether it is
// modified, and the one stream of its edits. The document reports
// a change in two signals, the second of them alone when it cannot say where (a
// document without a layout); here they become one NotebookEdit each, delivered first to
// the kept views of the text this class makes, in this order:
//   EditorText    the whole text as the notebook stores it
//   AddressIndex  the places of the section signs
//   SectionLines  the header lines (reads the address index)
//   AddressOrder  the places ordered by address (reads the address index when asked)
// and then through edited() to the rest of the program: the results commands' index, the
// recovery copy of unsaved changes and the spell checker (which checks the lines edited).
// With TARN_CHECK_STORE set in the environment (as the tests set it), the text is also kept
// in a DocumentStore that follows the same edits, and the program stops with a message the
// moment the two texts part.
// An undo step that edits the text in several places (a new note and the lines it adds at
// the end) is announced by the document as one change from its first place to its last
// when it is undone or redone; one marked by beginPieces() is delivered as its pieces.
class NotebookDocument : public QObject
{
    Q_OBJECT

public:
    explicit NotebookDocument(QTextDocument *document, QObject *parent = nullptr);
    ~NotebookDocument() override;

    QTextDocument *textDocument() const { return m_document; }

    EditorText &text() const { return *m_text; }
    AddressIndex &addresses() const { return *m_addresses; }
    SectionLines &sectionLines() const { return *m_sectionLines; }
    AddressOrder &addressOrder() const { return *m_addressOrder; }

    // Modified: the text (any edit) or the tree (setModified) changed since the text was
    // last loaded, or saved as the notebook.
    bool isModified() const { return m_modified; }
    void setModified() { m_modified = true; }
    // The window holds what the notebook's own files do not: modified, or edited since
    // those files were last loaded or saved (a back-up loaded or saved in between counts
    // as an edit).
    bool hasUnsavedEdits() const;
    // The notebook's own files were loaded or written.
    void noteSynced();

    // Text file `name` was just read into the document, which holds `text` now (its
    // section signs and the kept copy are taken from it, not read back): when
    // `canonical`, the file holds exactly what a save of the text would write (`places`
    // in it, when known), and it looked like `file` when the reading began. Not modified
    // from here on.
    void noteLoaded(const QString &name, const QString &text, bool canonical,
                    const DiskState::Stamp &file, TextFile::FilePlaces places);
    // Text file `name` was just written from the text, with hard spaces shown or not.
    void noteStored(const QString &name, bool hardSpacesShown);
    // The text was set to something no file holds (unsaved changes shown back).
    void noteUnsaved();
    // True when text file `name` still holds the file form of the text as it was at its
    // last load or save.
    bool holdsMarkedText(const QString &name, bool hardSpacesShown) const;
    // True when text file `name` needs no writing: it holds the bytes a save would write.
    bool isStored(const QString &name, bool hardSpacesShown) const;
    // Places in the text as last loaded or saved and where that file has them, when
    // known (see SpliceTextFile); a save that splices the file brings them up to date.
    TextFile::FilePlaces &storedPlaces() { return m_storedPlaces; }

    // The edits announced from here until endPieces() are one undo step's pieces, far apart
    // in the text: when the step is undone or redone they are delivered one by one, not as
    // the one stretch from the first to the last. Called inside the step's first edit
    // block, whose undo step the mark joins.
    void beginPieces();
    void endPieces();

signals:
    // After the kept views above have followed the edit.
    void edited(const NotebookEdit &edit);

private:
    void announce(const NotebookEdit &edit);
    // The kept views follow the edit, then the rest of the program hears of it.
    void deliver(const NotebookEdit &edit);
    void follow(const NotebookEdit &edit);
    // With the store kept, once the document's change is over: stops the program if the
    // store no longer holds the text.
    void checkStore() const;

    QTextDocument *m_document = nullptr;
    std::unique_ptr<EditorText> m_text;
    std::unique_ptr<AddressIndex> m_addresses;
    std::unique_ptr<SectionLines> m_sectionLines;
    std::unique_ptr<AddressOrder> m_addressOrder;
    std::unique_ptr<DocumentStore> m_store;
    NotebookEdit m_lastEdit; // the last edit the store followed, where a check looks first
    // The document announced where its current change is.
    bool m_changeNoted = false;
    // The edits of the step being written, kept by its mark in the undo stack.
    std::shared_ptr<QList<NotebookEdit>> m_pieces;
    // The edits of the step being undone or redone, told by its mark before the document
    // announces the change.
    QList<NotebookEdit> m_replayed;

    bool m_modified = false;
    int m_syncedRevision = 0; // the document's revision when the notebook was last synced
    // The text file that holds exactly the bytes a save of the text as it was at its last
    // load or save (EditorText's mark) would write, with hard spaces shown or not, and
    // how that file looked then; no name when there is none.
    QString m_storedFileName;
    DiskState::Stamp m_storedFile;
    bool m_storedWithHardSpacesShown = false;
    TextFile::FilePlaces m_storedPlaces;
};
