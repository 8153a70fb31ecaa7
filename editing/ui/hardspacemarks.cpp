/*
 * Draws two short low lines over the hard spaces in view, on top of text that is already painted.
 * It walks the text blocks from the one at the viewport's top to the first that starts below the
 * viewport, and asks the editor for the place of each hard space it finds there. The document is
 * only read.
 */
#include "editing/ui/hardspacemarks.h"

#include "text/notebooktext.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

HardSpaceMarks::HardSpaceMarks(const QPlainTextEdit *editor)
    : m_editor(editor)
{
}

void HardSpaceMarks::paint(QPainter &painter) const
{
    const QWidget *area = m_editor->viewport();
    const int width = area->width();
    const int height = area->height();
    painter.setPen(QPen(m_editor->palette().color(QPalette::Text), 1));
    const QFontMetrics metrics(m_editor->font());
    const int cellWidth = metrics.horizontalAdvance(NotebookText::Nbsp);
    // Two short lines low in the hard space's own cell, like the glyph U+2017.
    const int firstLine = metrics.ascent() + std::max(1, metrics.descent() / 4);
    const int secondLine = firstLine + std::max(2, metrics.descent() / 2);

    QTextBlock block = m_editor->cursorForPosition(QPoint(0, 0)).block();
    for (; block.isValid(); block = block.next()) {
        if (m_editor->cursorRect(QTextCursor(block)).top() > height)
            break;
        const QString text = block.text();
        for (qsizetype at = text.indexOf(NotebookText::Nbsp); at >= 0;
             at = text.indexOf(NotebookText::Nbsp, at + 1)) {
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + int(at));
            const QRect cell = m_editor->cursorRect(cursor);
            // Not a break: in a wrapped block a later hard space can stand further left on the
            // next line.
            if (cell.left() > width)
                continue;
            cursor.movePosition(QTextCursor::NextCharacter);
            const QRect next = m_editor->cursorRect(cursor);
            // After a hard space that ends a wrapped line the next caret place is on the line
            // below, so the font's width is used: left 40 and width 8 give right 48, marks from 41
            // to 46.
            const int right = next.top() == cell.top() ? next.left() : cell.left() + cellWidth;
            const int left = cell.left() + 1;
            const int last = std::max(left, right - 2);
            painter.drawLine(left, cell.top() + firstLine, last, cell.top() + firstLine);
            painter.drawLine(left, cell.top() + secondLine, last, cell.top() + secondLine);
        }
    }
}
