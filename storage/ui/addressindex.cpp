#include "storage/ui/addressindex.h"

#include "storage/ui/editortext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr char16_t SectionSign = u'\u00A7';
// A change adding more than this, and more than half of the text it leaves, is not
// read piece by piece: the places are found again in the whole text when next asked
// for. (An undo of steps far apart is announced as one change spanning them all; read
// piece by piece, the text outside it is not read again.)
constexpr int LargeChange = 1 << 20;

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Up to HeadLength units of `text` from `from`, ended after a line break.
QString headAt(QStringView text, qsizetype from)
{
    QStringView head = text.sliced(from, std::min<qsizetype>(AddressIndex::HeadLength,
                                                             text.size() - from));
    for (qsizetype i = 0; i < head.size(); ++i) {
        if (isLineBreak(head[i])) {
            QString kept = head.first(i).toString();
            kept += u'\n';
            return kept;
        }
    }
    return head.toString();
}

auto byPosition = [](const AddressIndex::Entry &entry, int position) {
    return entry.position < position;
};

} // namespace

AddressIndex::AddressIndex(QTextDocument *document, EditorText &text)
    : m_document(document)
    , m_text(text)
{
}

void AddressIndex::reset(QStringView text)
{
    m_forgotten = false;
    m_entries.clear();
    for (qsizetype at = text.indexOf(SectionSign); at >= 0;
         at = text.indexOf(SectionSign, at + 1)) {
        Entry entry;
        entry.position = int(at);
        if (at > 0)
            entry.before = text[at - 1] == u'\n' ? QChar(QChar::ParagraphSeparator) : text[at - 1];
        entry.head = headAt(text, at);
        m_entries.push_back(std::move(entry));
    }
    m_length = text.size();
    m_stale = m_length != m_document->characterCount() - 1;
    ++m_headsGeneration;
}

void AddressIndex::rebuild() const
{
    // The kept text breaks lines with '\n' whether the document has a block break or a
    // soft line break there; the block tells which.
    const QString &text = m_text.text();
    // Places found while a loader has them forgotten hold for the text as it is now only:
    // the pieces still to come are not followed, and the loader's reset ends that.
    AddressIndex &self = const_cast<AddressIndex &>(*this);
    const bool forgotten = m_forgotten;
    self.reset(text);
    if (forgotten) {
        self.m_forgotten = true;
        m_stale = true;
    }
    for (Entry &entry : m_entries) {
        if (entry.before == QChar::ParagraphSeparator
            && m_document->findBlock(entry.position).position() != entry.position) {
            entry.before = QChar::LineSeparator;
        }
    }
}

const std::vector<AddressIndex::Entry> &AddressIndex::entries() const
{
    if (!m_stale && m_length != m_document->characterCount() - 1)
        m_stale = true;
    if (m_stale)
        rebuild();
    return m_entries;
}

void AddressIndex::readEntry(Entry &entry) const
{
    const int position = entry.position;
    entry.before = position > 0 ? m_document->characterAt(position - 1) : QChar();
    QTextCursor cursor(m_document);
    cursor.setPosition(position);
    cursor.setPosition(int(std::min<qsizetype>(position + HeadLength, m_length)),
                       QTextCursor::KeepAnchor);
    entry.head = headAt(cursor.selectedText(), 0);
}

void AddressIndex::noteEdit(const NotebookEdit &edit)
{
    if (m_forgotten)
        m_stale = true;
    if (m_stale)
        return;
    const int position = edit.position;
    const int added = edit.added;
    // A change of unknown stretch, one reaching past the known text or past the text now
    // (replacing the whole document counts its final block end too) or most of the text:
    // all places are found again when needed.
    const qsizetype lengthAfter = m_length + edit.growth();
    if (!edit.known || position < 0 || qsizetype(edit.removedEnd()) > m_length
        || qsizetype(position) + added > m_document->characterCount() - 1
        || (added > LargeChange && 2 * qsizetype(added) > lengthAfter)) {
        m_stale = true;
        return;
    }
    const size_t count = m_entries.size();
    auto after = edit.follow(m_entries, [](Entry &entry) -> int & { return entry.position; });
    if (m_entries.size() != count)
        ++m_headsGeneration;
    m_length += edit.growth();

    if (added > 0) {
        QTextCursor cursor(m_document);
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        const QString piece = cursor.selectedText();
        std::vector<Entry> inserted;
        for (qsizetype at = piece.indexOf(SectionSign); at >= 0;
             at = piece.indexOf(SectionSign, at + 1)) {
            inserted.push_back(Entry{position + int(at), QChar(), QString()});
        }
        if (!inserted.empty())
            ++m_headsGeneration;
        after = m_entries.insert(after, inserted.begin(), inserted.end());
    }
    // The heads that reach into the change, the new places and the one right after the
    // change (its unit before may be new) are read again.
    auto from = std::lower_bound(m_entries.begin(), m_entries.end(),
                                 position - HeadLength, byPosition);
    for (auto it = from; it != m_entries.end() && it->position <= position + added; ++it) {
        const QString head = it->head;
        readEntry(*it);
        if (it->head != head)
            ++m_headsGeneration;
    }
}

const AddressIndex::Entry *AddressIndex::headerAtOrBefore(int position, QStringView prefix) const
{
    const std::vector<Entry> &all = entries();
    auto it = std::upper_bound(all.begin(), all.end(), position,
                               [](int p, const Entry &entry) { return p < entry.position; });
    while (it != all.begin()) {
        --it;
        if (it->startsBlock() && it->head.startsWith(prefix))
            return &*it;
    }
    return nullptr;
}
