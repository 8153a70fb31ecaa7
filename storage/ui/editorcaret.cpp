/*
 * Reads the caret's line through the block's layout, and moves the caret by block number and
 * offset within the block.
 */
#include "storage/ui/editorcaret.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace EditorCaret {

QString CaretLine(const QPlainTextEdit *editor)
{
    const QTextCursor cursor = editor->textCursor();
    const QTextBlock block = cursor.block();
    const int inBlock = cursor.positionInBlock();
    const QTextLayout *layout = block.layout();
    // A block not laid out yet has no display lines, so its whole text is the answer.
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (line.isValid())
            return block.text().mid(line.textStart(), line.textLength());
    }
    return block.text();
}

void CaretToLineColumn(QPlainTextEdit *editor, int column, int line)
{
    const QTextDocument *document = editor->document();
    QTextBlock block = document->findBlockByNumber(
        std::clamp(line, 0, document->blockCount() - 1));
    // A block's length counts its separator: "abc" has length 4, so column 9 becomes 3, just after
    // the "c"; an empty block gives 0.
    const int inBlock = std::clamp(column, 0, block.length() - 1);
    QTextCursor cursor = editor->textCursor();
    // Moves the anchor too, so a selection is dropped.
    cursor.setPosition(block.position() + inBlock);
    editor->setTextCursor(cursor);
}

} // namespace EditorCaret
