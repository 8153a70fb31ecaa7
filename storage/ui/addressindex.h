#pragma once

#include "storage/notebookedit.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class EditorText;
class QTextDocument;

// Every place of the editor's text where a section address can begin: each section
// sign, with the unit before it and the first units from it, in text order and kept up
// to date through edits. A search for an address (which starts with the section sign;
// no other letter has it for its upper case) only needs to try these places, and the
// header line above a position is found without walking the lines between. One is kept
// by the notebook's document (NotebookDocument), which hands it every edit.
class AddressIndex
{
public:
    // Units kept from each section sign on: enough for every address of a notebook.
    static constexpr int HeadLength = 40;

    struct Entry
    {
        int position = 0;
        // The unit before the sign as the document holds it (U+2029 between lines),
        // 0 at the start of the text.
        QChar before;
        // The text from the sign on, up to HeadLength units, ended early by a line
        // break (kept, as '\n') or by the end of the text.
        QString head;

        // True when `head` holds every unit of the text from the sign to a line
        // break or the text's end.
        bool headComplete() const { return head.size() < HeadLength || head.endsWith(u'\n'); }
        // True when the sign begins a line of the editor (a block).
        bool startsBlock() const { return before.isNull() || before == QChar::ParagraphSeparator; }
    };

    // `text` is the document's kept text, read when the places must be found again.
    AddressIndex(QTextDocument *document, EditorText &text);

    // Follows an edit of the document.
    void noteEdit(const NotebookEdit &edit);

    // Takes the places from `text`, the document's whole text with '\n' between its
    // blocks, as a loader has it just after filling the editor: the document is then
    // not read back.
    void reset(QStringView text);

    // Forgets the places, and follows no edit, until reset(): a text that goes in a piece
    // at a time would otherwise have every piece read for them. Asked for meanwhile, they
    // are found in the document as it is then.
    void forget()
    {
        m_stale = true;
        m_forgotten = true;
    }

    const std::vector<Entry> &entries() const;

    // Changes whenever a place comes or goes or a head changes (read it after
    // entries()); edits that only move the places along leave it alone. What is built
    // on the heads in text order stays valid while it stays the same.
    quint64 headsGeneration() const { return m_headsGeneration; }

    // The last entry at or before `position` that starts a block with `prefix`, or
    // nullptr.
    const Entry *headerAtOrBefore(int position, QStringView prefix) const;

private:
    void rebuild() const;
    void readEntry(Entry &entry) const;

    QTextDocument *m_document = nullptr;
    EditorText &m_text;
    mutable std::vector<Entry> m_entries;
    mutable bool m_stale = true;
    bool m_forgotten = false;
    mutable qsizetype m_length = 0;
    mutable quint64 m_headsGeneration = 0;
};
