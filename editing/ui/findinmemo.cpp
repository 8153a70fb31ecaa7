#include "editing/ui/findinmemo.h"

#include "editing/textsearch.h"
#include "storage/ui/editortext.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

bool FindInMemo(QPlainTextEdit *memo, QStringView text, int start)
{
    const QString &all = EditorText::of(memo->document()).text();
    const qsizetype length = all.size();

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
        match = TextSearch::IndexOfUpper(all, needle, from);
        if (match < 0 && from > 0) {
            // Only a match that begins before the first pass's start is left to find.
            const qsizetype head = qMin(length, from + needle.size() - 1);
            match = TextSearch::IndexOfUpper(QStringView(all).left(head), needle, 0);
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
