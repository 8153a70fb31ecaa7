#include "storage/ui/notebookdocument.h"

#include "storage/ui/addressindex.h"
#include "storage/ui/addressorder.h"
#include "storage/ui/editortext.h"
#include "storage/ui/sectionlines.h"

#include <QTextDocument>

NotebookDocument::NotebookDocument(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_text(std::make_unique<EditorText>(document))
    , m_addresses(std::make_unique<AddressIndex>(document, *m_text))
    , m_sectionLines(std::make_unique<SectionLines>(document, *m_addresses))
    , m_addressOrder(std::make_unique<AddressOrder>(*m_addresses))
{
    connect(document, &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                m_changeNoted = true;
                deliver({position, removed, added});
            });
    connect(document, &QTextDocument::contentsChanged, this, [this] {
        if (!m_changeNoted)
            deliver(NotebookEdit::Unknown());
        m_changeNoted = false;
    });
}

NotebookDocument::~NotebookDocument() = default;

void NotebookDocument::deliver(const NotebookEdit &edit)
{
    m_text->noteEdit(edit);
    m_addresses->noteEdit(edit);
    m_sectionLines->noteEdit(edit);
    emit edited(edit);
}
