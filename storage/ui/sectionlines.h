#pragma once

#include "storage/notebookedit.h"

#include <QString>
#include <QStringList>

#include <vector>

class AddressIndex;
class QTextDocument;

// The section list of the editor's text: every whole line that starts with the header
// prefix, in text order, as NotebookFiles::SectionList reads it from the text. The
// lines are found among the places of the section signs (AddressIndex) and kept by
// their place through edits, so a list asked for after an edit reads only the lines the
// edit touched, not every header of a large notebook. One is kept by the notebook's
// document (NotebookDocument), which hands it every edit.
class SectionLines
{
public:
    SectionLines(QTextDocument *document, AddressIndex &addresses);

    // Follows an edit of the document.
    void noteEdit(const NotebookEdit &edit);

    QStringList lines() const;

private:
    struct Line
    {
        int position = 0; // of the line's section sign
        QString text;
    };

    QTextDocument *m_document = nullptr;
    AddressIndex &m_addresses;
    // The lines read so far that no edit has touched since, in text order.
    mutable std::vector<Line> m_kept;
};
