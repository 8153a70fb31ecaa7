#include "editing/ui/findinmemo.h"

#include "storage/ui/addressindex.h"
#include "storage/ui/addressorder.h"
#include "storage/ui/editortext.h"
#include "storage/ui/notebookdocument.h"
#include "text/textsearch.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr char16_t SectionSign = u'\u00A7';

// The search of `upperNeedle`, which begins with the section sign, through the places
// where the text has one (the only letter whose upper case it is), one after another:
// the same answer as the search through the whole text, with a pass from `from` and a
// second one over the start of the text, without reading the text between the places.
// For needles longer than the kept heads.
qsizetype findAddress(NotebookDocument &notebook, QStringView upperNeedle, qsizetype from,
                      qsizetype length)
{
    QTextDocument *document = notebook.textDocument();
    const qsizetype m = upperNeedle.size();
    const auto matches = [&](const AddressIndex::Entry &entry) {
        // The kept head decides when it reaches one unit past the needle (which tells
        // a surrogate pair from a lone unit) or the end of its line.
        if (entry.head.size() > m || entry.headComplete())
            return TextSearch::MatchesAt(entry.head, upperNeedle, 0);
        QTextCursor cursor(document);
        cursor.setPosition(entry.position);
        cursor.setPosition(int(std::min(length, entry.position + m + 1)),
                           QTextCursor::KeepAnchor);
        QString piece = cursor.selectedText();
        for (QChar &c : piece) {
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
                c = u'\n';
        }
        return TextSearch::MatchesAt(piece, upperNeedle, 0);
    };
    const auto &entries = notebook.addresses().entries();
    auto it = std::lower_bound(entries.begin(), entries.end(), from,
                               [](const AddressIndex::Entry &entry, qsizetype position) {
                                   return entry.position < position;
                               });
    for (; it != entries.end() && it->position + m <= length; ++it) {
        if (matches(*it))
            return it->position;
    }
    if (from > 0) {
        // Only a match that begins before the first pass's start is left to find.
        const qsizetype head = std::min(length, from + m - 1);
        for (it = entries.begin(); it != entries.end() && it->position + m <= head; ++it) {
            if (matches(*it))
                return it->position;
        }
    }
    return -1;
}

} // namespace

bool FindInMemo(QPlainTextEdit *memo, NotebookDocument &notebook, QStringView text, int start)
{
    QTextDocument *document = memo->document();
    const qsizetype length = document->characterCount() - 1;

    qsizetype s = 0;
    qsizetype from = 0;
    if (start < 0) {
        s = memo->textCursor().selectionStart();
        from = s + 1;
    } else {
        s = qMin<qsizetype>(start, length);
        from = s;
    }

    qsizetype match = -1;
    if (!text.isEmpty()) {
        const QString needle = TextSearch::UpperCase(text);
        if (AddressOrder::answers(needle)) {
            match = notebook.addressOrder().find(needle, from, from > 0);
        } else if (needle.front() == SectionSign && !needle.chopped(1).contains(u'\n')) {
            match = findAddress(notebook, needle, from, length);
        } else {
            const QString &all = notebook.text().text();
            match = TextSearch::IndexOfUpper(all, needle, from);
            if (match < 0 && from > 0) {
                // Only a match that begins before the first pass's start is left to find.
                const qsizetype head = qMin(length, from + needle.size() - 1);
                match = TextSearch::IndexOfUpper(QStringView(all).left(head), needle, 0);
            }
        }
    }

    QTextCursor cursor(memo->document());
    if (match < 0) {
        cursor.setPosition(int(s));
        memo->setTextCursor(cursor);
        return false;
    }

    {
        // Passing by the end makes the editor scroll back just far enough to show the
        // match, which puts its line at the top. Only the final place is announced.
        const QSignalBlocker quiet(memo);
        cursor.movePosition(QTextCursor::End);
        memo->setTextCursor(cursor);
        cursor.setPosition(int(match));
        memo->setTextCursor(cursor);
    }
    cursor.setPosition(int(match + text.size()), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    return true;
}
