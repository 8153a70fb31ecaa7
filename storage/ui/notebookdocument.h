#pragma once

#include "storage/notebookedit.h"

#include <QObject>

#include <memory>

class AddressIndex;
class AddressOrder;
class EditorText;
class QTextDocument;
class SectionLines;

// The notebook's text document and the one stream of its edits. The document reports
// a change in two signals, the second of them alone when it cannot say where (a
// document without a layout); here they become one NotebookEdit each, delivered first to
// the kept views of the text this class makes, in this order:
//   EditorText    the whole text as the notebook stores it
//   AddressIndex  the places of the section signs
//   SectionLines  the header lines (reads the address index)
//   AddressOrder  the places ordered by address (reads the address index when asked)
// and then through edited() to the rest of the program: the results commands' index and
// the recovery copy of unsaved changes.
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

signals:
    // After the kept views above have followed the edit.
    void edited(const NotebookEdit &edit);

private:
    void deliver(const NotebookEdit &edit);

    QTextDocument *m_document = nullptr;
    std::unique_ptr<EditorText> m_text;
    std::unique_ptr<AddressIndex> m_addresses;
    std::unique_ptr<SectionLines> m_sectionLines;
    std::unique_ptr<AddressOrder> m_addressOrder;
    // The document announced where its current change is.
    bool m_changeNoted = false;
};
