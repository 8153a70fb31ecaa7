#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QTextDocument;

// The section list of the editor's text: every whole line that starts with the header
// prefix, in text order, as NotebookFiles::SectionList reads it from the text. The
// lines are found among the places of the section signs (AddressIndex) and kept by
// their place through edits, so a list asked for after an edit reads only the lines the
// edit touched, not every header of a large notebook.
class SectionLines : public QObject
{
    Q_OBJECT

public:
    explicit SectionLines(QTextDocument *document, QObject *parent = nullptr);

    // The one list of `document`, made on first use and owned by the document.
    static SectionLines &of(QTextDocument *document);

    QStringList lines() const;

private:
    struct Line
    {
        int position = 0; // of the line's section sign
        QString text;
    };

    void noteChange(int position, int removed, int added);
    void noteChanged();

    QTextDocument *m_document = nullptr;
    // The lines read so far that no edit has touched since, in text order.
    mutable std::vector<Line> m_kept;
    bool m_changeNoted = false;
};
