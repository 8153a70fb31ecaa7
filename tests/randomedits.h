#pragma once

#include <QRandomGenerator>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

// Random edits for the tests of what is kept in step with a document's text.
namespace RandomEdits {

// One edit of `document` as the editor and the commands make them: a short selection
// removed or replaced by one of `pieces`, an undo or redo, two pieces far apart in one
// undo step, and now and then the whole text replaced by a piece.
inline void apply(QTextDocument *document, QRandomGenerator &random, const QStringList &pieces)
{
    const auto piece = [&] { return pieces[random.bounded(int(pieces.size()))]; };
    const int length = document->characterCount() - 1;
    QTextCursor cursor(document);
    const int from = random.bounded(length + 1);
    cursor.setPosition(from);
    cursor.setPosition(qMin(length, from + random.bounded(5)), QTextCursor::KeepAnchor);
    switch (random.bounded(8)) {
    case 0:
        cursor.removeSelectedText();
        break;
    case 1:
        document->undo();
        break;
    case 2:
        document->redo();
        break;
    case 3:
        cursor.beginEditBlock();
        cursor.insertText(piece());
        cursor.setPosition(random.bounded(document->characterCount()));
        cursor.insertText(piece());
        cursor.endEditBlock();
        break;
    case 4:
        if (random.bounded(20) == 0)
            document->setPlainText(piece());
        break;
    default:
        cursor.insertText(piece());
        break;
    }
}

} // namespace RandomEdits
