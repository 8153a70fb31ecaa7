#pragma once

#include "storage/notebookedit.h"
#include "storage/notebookfiles.h"

#include <QString>

#include <optional>

class QTextDocument;

// The editor's whole text as the notebook stores it: hard spaces kept, lines broken
// by '\n'. (QTextDocument::toPlainText() would turn every hard space into an ordinary
// space, which destroys header lines and section addresses.)
QString DocumentText(const QTextDocument *document);

// Units [from, to) of DocumentText(document), read from the blocks that hold them.
QString DocumentPiece(const QTextDocument *document, qsizetype from, qsizetype to);

// DocumentText(document) from unit `offset` on, as pieces read when asked for: the
// document must not change while they are read.
TextFile::TextPieces DocumentPieces(const QTextDocument *document, qsizetype offset = 0);

// A cached DocumentText of one document, kept across changes, so searches that run on
// every followed link do not copy a large notebook each time. After an edit only the
// stretch that changed is read from the document again (copying a 50 MB notebook whole
// takes far longer than a keystroke's worth of splicing).
// One is kept by the notebook's document (NotebookDocument), which hands it every edit.
class EditorText
{
public:
    explicit EditorText(QTextDocument *document);

    // Follows an edit of the document.
    void noteEdit(const NotebookEdit &edit);

    // The document holds exactly `text` now (a loader has just filled it with it): kept
    // as the copy, so the first reader after a load does not read the text back out.
    // Ignored when the lengths differ.
    void adopt(const QString &text);

    const QString &text() const;

    // True when text() can answer without reading from the document first.
    bool isCurrent() const { return m_sinceRead.known && !m_sinceRead.changed; }

    // Remembers the text as it is now (the notebook's file holds it).
    void mark();
    // Where the text differs from the one at the last mark(); no value when that is not
    // known (no mark, or a change that replaced everything).
    std::optional<NotebookFiles::ChangedStretch> changedSinceMark() const;

private:
    // The changes since a moment, as one window: the text's [from, to) then stands for
    // the document's [from, to + growth) now; everything before and after it is unchanged.
    struct Changes
    {
        bool known = false;
        bool changed = false;
        qsizetype length = 0; // the text's length at that moment
        qsizetype from = 0;
        qsizetype to = 0;
        qsizetype growth = 0;

        void restart(qsizetype textLength) { *this = {true, false, textLength}; }
        void note(const NotebookEdit &edit);
    };

    QTextDocument *m_document = nullptr;
    mutable QString m_text;
    // Since m_text was last brought up to date, and since the last mark().
    mutable Changes m_sinceRead;
    Changes m_sinceMark;
};
