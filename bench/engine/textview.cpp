/*
 * Shows and edits the text of a TextStore in a scrolling viewport, laying out lines as they are
 * needed. The scroll bar's value is the first line shown; painting, hit testing and the caret's
 * rectangle walk down from it, adding up the heights of the layouts. Edits change the store first
 * and then pass through afterEdit(), which drops stale layouts, scrolls to the caret, repaints and
 * emits textChanged(). Positions are UTF-16 offsets into the whole text, and subtracting
 * lineStart() turns them into offsets within a line's layout. While the view waits, keys and
 * input-method events are queued for setWaiting(false) to replay.
 */
#include "engine/textview.h"

#include "text/notebooktext.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>

namespace {

// The space around the text, as QPlainTextEdit's document margin leaves it.
constexpr int Margin = 4;

} // namespace

TextView::TextView(TextStore *store, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_store(store)
{
    // Lines wrap at the viewport's width, so there is nothing to scroll sideways. The vertical bar
    // stays shown at all times, because one that came and went would change that width and throw
    // every layout away.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Without this attribute Qt sends the widget no input-method events, and composed text would
    // not arrive.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    updateScrollBar();
}

TextView::~TextView() = default;

qsizetype TextView::firstLine() const
{
    return verticalScrollBar()->value();
}

void TextView::setShowHardSpaces(bool show)
{
    // The marks are painted over the layouts and are no part of them, so a repaint is enough and
    // no layout is dropped.
    m_showHardSpaces = show;
    viewport()->update();
}

// The pointer belongs to m_layouts and holds only until its entry is dropped by an edit, a change
// of width or the clean-up after painting. Don't keep it across those.
QTextLayout *TextView::layout(qsizetype line)
{
    const int width = std::max(1, viewport()->width() - 2 * Margin);
    // Every kept layout was wrapped at m_layoutWidth, so a new width makes them all stale at once.
    // A viewport 608 pixels wide gives rows of 600.
    if (width != m_layoutWidth) {
        m_layouts.clear();
        m_layoutWidth = width;
    }
    // Looking up a line not yet kept adds an empty pointer, which the test below then fills.
    auto &kept = m_layouts[line];
    if (!kept) {
        kept = std::make_shared<QTextLayout>(m_store->lineText(line), font(), viewport());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        kept->setTextOption(option);
        kept->setCacheEnabled(true);
        kept->beginLayout();
        qreal height = 0;
        // createLine() gives an invalid row once the text is used up. Rows are stacked by hand:
        // with rows 18 high they sit at y 0, 18 and 36. An empty line still gets one row, and so a
        // height.
        for (QTextLine row = kept->createLine(); row.isValid(); row = kept->createLine()) {
            row.setLineWidth(width);
            row.setPosition(QPointF(0, height));
            height += row.height();
        }
        kept->endLayout();
    }
    return kept.get();
}

void TextView::dropLayouts()
{
    m_layouts.clear();
}

void TextView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    // The range ends at the last line's index, so even that line can be scrolled to the top: 100
    // lines give 0 to 99. afterEdit() relies on this maximum to notice a changed line count.
    bar->setRange(0, int(std::max<qsizetype>(0, m_store->lineCount() - 1)));
    bar->setPageStep(std::max(1, viewport()->height() / std::max(1, fontMetrics().lineSpacing())));
    bar->setSingleStep(1);
}

qsizetype TextView::linesFitting(qsizetype first)
{
    const int height = viewport()->height() - Margin;
    qreal used = 0;
    qsizetype count = 0;
    for (qsizetype line = first; line < m_store->lineCount(); ++line) {
        used += layout(line)->boundingRect().height();
        if (used > height)
            break;
        ++count;
    }
    return std::max<qsizetype>(1, count);
}

void TextView::ensureCaretVisible()
{
    const qsizetype line = m_store->lineOf(m_caret);
    const qsizetype first = firstLine();
    // A caret above the view makes its own line the first one; a caret in view leaves the scroll
    // position as it is.
    if (line < first) {
        verticalScrollBar()->setValue(int(line));
        return;
    }
    if (line < first + linesFitting(first))
        return;
    // The caret's line becomes the last one shown whole.
    qreal used = layout(line)->boundingRect().height();
    qsizetype top = line;
    while (top > 0) {
        used += layout(top - 1)->boundingRect().height();
        if (used > viewport()->height() - Margin)
            break;
        --top;
    }
    verticalScrollBar()->setValue(int(top));
}

void TextView::setCaret(qsizetype position, bool keepAnchor)
{
    // Clamping lets callers pass a position beyond either end. m_goalX is left alone, because the
    // vertical moves come through here and need it; the mouse and the sideways keys reset it
    // before they call.
    m_caret = std::clamp<qsizetype>(position, 0, m_store->length());
    if (!keepAnchor)
        m_anchor = m_caret;
    ensureCaretVisible();
    // The selection may change without any scrolling, so the repaint is asked for in each case.
    viewport()->update();
}

qsizetype TextView::positionAt(QPoint point)
{
    qreal top = Margin;
    for (qsizetype line = firstLine(); line < m_store->lineCount(); ++line) {
        QTextLayout *shown = layout(line);
        const qreal height = shown->boundingRect().height();
        const bool last = line + 1 == m_store->lineCount();
        // The last line takes every point below it too, so a click under the text lands in its
        // last row.
        if (point.y() < top + height || last) {
            const qreal y = point.y() - top;
            for (int i = 0; i < shown->lineCount(); ++i) {
                const QTextLine row = shown->lineAt(i);
                // A point in the top margin has a negative y and falls into the first row; one
                // below the rows takes the last. xToCursor() then picks the place within the row.
                if (y < row.y() + row.height() || i + 1 == shown->lineCount())
                    return m_store->lineStart(line) + row.xToCursor(point.x() - Margin);
            }
            return m_store->lineStart(line);
        }
        top += height;
    }
    return m_store->length();
}

QRect TextView::caretRect()
{
    const qsizetype caretLine = m_store->lineOf(m_caret);
    qreal top = Margin;
    // The loop does not run when the caret's line is above the first one shown, and stops at the
    // viewport's bottom when it is below. Both end in the empty rectangle.
    for (qsizetype line = firstLine(); line <= caretLine && top < viewport()->height(); ++line) {
        QTextLayout *shown = layout(line);
        if (line == caretLine) {
            const int offset = int(m_caret - m_store->lineStart(line));
            const QTextLine row = shown->lineForTextPosition(offset);
            if (!row.isValid())
                return {};
            return QRect(int(Margin + row.cursorToX(offset)), int(top + row.y()), 1,
                         int(row.height()));
        }
        top += shown->boundingRect().height();
    }
    return {};
}

void TextView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPalette colors = palette();
    painter.setPen(colors.color(QPalette::Text));
    QTextCharFormat selected;
    selected.setBackground(colors.brush(QPalette::Highlight));
    selected.setForeground(colors.brush(QPalette::HighlightedText));
    // The caret may stand on either side of the anchor, so the selection's ends are put in order
    // first.
    const qsizetype selectionStart = std::min(m_caret, m_anchor);
    const qsizetype selectionEnd = std::max(m_caret, m_anchor);
    const QFontMetrics metrics(font());
    // The hard-space mark: two short lines low in the space's own cell, like U+2017.
    const int firstMark = metrics.ascent() + std::max(1, metrics.descent() / 4);
    // With an ascent of 12 and a descent of 4 the marks lie at 13 and 15. The minimums keep the
    // two strokes apart in small fonts.
    const int secondMark = firstMark + std::max(2, metrics.descent() / 2);

    const qsizetype first = firstLine();
    // Declared outside the loop because the clean-up at the end needs it: after the loop it is one
    // past the last line painted.
    qsizetype line = first;
    qreal top = Margin;
    for (; line < m_store->lineCount() && top < viewport()->height(); ++line) {
        QTextLayout *shown = layout(line);
        const qsizetype start = m_store->lineStart(line);
        const qsizetype end = start + shown->text().size();
        QList<QTextLayout::FormatRange> selections;
        if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd > start) {
            // The selection is cut to this line and made relative to its start. For a line from
            // 100 to 120 and a selection from 110 to 150, `from` is 10 and the length is 10.
            const qsizetype from = std::max(selectionStart, start) - start;
            const qsizetype to = std::min(selectionEnd, end) - start;
            selections.append({int(from), int(to - from), selected});
        }
        const QPointF origin(Margin, top);
        shown->draw(&painter, origin, selections);
        if (m_showHardSpaces) {
            const QString &text = shown->text();
            for (qsizetype at = text.indexOf(NotebookText::Nbsp); at >= 0;
                 at = text.indexOf(NotebookText::Nbsp, at + 1)) {
                const QTextLine row = shown->lineForTextPosition(int(at));
                const qreal y = top + row.y();
                const qreal left = Margin + row.cursorToX(int(at)) + 1;
                // The mark keeps a gap on both sides: a cell from x 50 to 58 is marked from 51 to
                // 56. In a very narrow cell max() stops the right end from falling left of the
                // left one.
                const qreal right = std::max(left, Margin + row.cursorToX(int(at + 1)) - 2);
                painter.drawLine(QLineF(left, y + firstMark, right, y + firstMark));
                painter.drawLine(QLineF(left, y + secondMark, right, y + secondMark));
            }
        }
        // The line's end counts as inside, so a caret behind the last character is drawn too.
        if (m_caret >= start && m_caret <= end && hasFocus())
            shown->drawCursor(&painter, origin, int(m_caret - start), 1);
        top += shown->boundingRect().height();
    }
    // Only the lines on screen keep their layouts.
    m_layouts.removeIf([&](const auto &kept) { return kept.key() < first || kept.key() >= line; });
}

void TextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The height decides the page step. A new width needs nothing here, since layout() notices it
    // at its next call.
    updateScrollBar();
}

void TextView::scrollContentsBy(int, int)
{
    // The bar counts lines, not pixels, so the deltas cannot be used to shift the picture;
    // everything is painted anew from the new first line.
    viewport()->update();
}

qsizetype TextView::previousPosition(qsizetype position) const
{
    if (position <= 0)
        return 0;
    // A character outside the basic plane takes two UTF-16 units, and the caret must not stop
    // between them: from 5, with a pair at 3 and 4, it goes to 3.
    if (position >= 2 && m_store->at(position - 1).isLowSurrogate()
        && m_store->at(position - 2).isHighSurrogate())
        return position - 2;
    return position - 1;
}

qsizetype TextView::nextPosition(qsizetype position) const
{
    if (position >= m_store->length())
        return m_store->length();
    // The same rule forwards: from 3, with a pair at 3 and 4, the caret goes to 5.
    if (m_store->at(position).isHighSurrogate() && m_store->at(position + 1).isLowSurrogate())
        return position + 2;
    return position + 1;
}

// Only works out the target and leaves moving the caret to the caller. It returns m_caret itself
// when there is no line in that direction, which the paging loop takes as its sign to stop.
qsizetype TextView::verticalMove(int direction)
{
    const qsizetype line = m_store->lineOf(m_caret);
    const qsizetype start = m_store->lineStart(line);
    QTextLayout *shown = layout(line);
    const int offset = int(m_caret - start);
    const QTextLine row = shown->lineForTextPosition(offset);
    // The x is taken at the first of a run of vertical moves and then kept. A caret at x 200 that
    // passes a short line returns to 200 in the next long one.
    if (m_goalX < 0)
        m_goalX = row.cursorToX(offset);
    // Rows of the same wrapped line come first; only past its first or last row does the move
    // enter a neighbouring line.
    const int index = row.lineNumber() + direction;
    if (index >= 0 && index < shown->lineCount())
        return start + shown->lineAt(index).xToCursor(m_goalX);
    const qsizetype next = line + direction;
    if (next < 0 || next >= m_store->lineCount())
        return m_caret;
    QTextLayout *target = layout(next);
    // Going up enters the line above by its last row, going down enters the line below by its
    // first, so the move is one row either way.
    const QTextLine targetRow = target->lineAt(direction < 0 ? target->lineCount() - 1 : 0);
    return m_store->lineStart(next) + targetRow.xToCursor(m_goalX);
}

qsizetype TextView::visualLineEdge(bool end)
{
    const qsizetype line = m_store->lineOf(m_caret);
    const qsizetype start = m_store->lineStart(line);
    QTextLayout *shown = layout(line);
    const QTextLine row = shown->lineForTextPosition(int(m_caret - start));
    if (!end)
        return start + row.textStart();
    // A wrapped row ends before the space it broke at; the last one at the line's end.
    const bool lastRow = row.lineNumber() + 1 == shown->lineCount();
    // The position right after a wrapped row already belongs to the next row, so the caret would
    // jump down there. For a row starting at 40 with 20 characters, End gives 59; on the last row
    // it gives 60.
    return start + row.textStart() + row.textLength() - (lastRow ? 0 : 1);
}

void TextView::afterEdit(const TextStore::Change &change)
{
    // The store has already changed here while the bar still holds the old count, so the two tell
    // whether lines were added or removed. If so, the line numbers below the edit have shifted,
    // and as layouts are kept by number all of them must go.
    if (m_store->lineCount() - 1 != verticalScrollBar()->maximum()) {
        dropLayouts();
        updateScrollBar();
    } else {
        const qsizetype first = m_store->lineOf(change.position);
        const qsizetype last = m_store->lineOf(change.position + change.added);
        m_layouts.removeIf(
            [&](const auto &kept) { return kept.key() >= first && kept.key() <= last; });
    }
    m_goalX = -1;
    ensureCaretVisible();
    viewport()->update();
    // Emitted last, so that receivers find the caret, the layouts and the scroll position already
    // up to date.
    emit textChanged(change);
}

void TextView::storeChanged(const TextStore::Change &change)
{
    // A change from elsewhere may have shortened the text, and afterEdit() looks up the caret's
    // line, so both ends are brought back inside first.
    m_caret = std::min(m_caret, m_store->length());
    m_anchor = std::min(m_anchor, m_store->length());
    afterEdit(change);
}

void TextView::insertText(const QString &text, bool typed)
{
    const qsizetype from = std::min(m_caret, m_anchor);
    const qsizetype to = std::max(m_caret, m_anchor);
    if (from == to && text.isEmpty())
        return;
    // Plain typing goes in without a step of its own and is passed to the store as typed. Anything
    // else wraps removal and insertion in one step, so that a single undo takes back both.
    if (from == to && typed) {
        m_store->insert(from, text, true);
    } else {
        m_store->beginStep();
        m_store->remove(from, to - from);
        m_store->insert(from, text);
        m_store->endStep();
    }
    // Replacing 5 characters at 10 by 3 leaves the caret at 13 and reports {10, 5, 3}.
    m_caret = m_anchor = from + text.size();
    afterEdit({from, to - from, text.size()});
}

void TextView::removeSelectionOr(qsizetype from, qsizetype to)
{
    // A selection overrides the range passed in. Cut uses this by passing an empty range, which
    // removes the selection or nothing; Backspace at the start of the text is an empty range too.
    if (m_caret != m_anchor) {
        from = std::min(m_caret, m_anchor);
        to = std::max(m_caret, m_anchor);
    }
    if (from == to)
        return;
    m_store->remove(from, to - from);
    m_caret = m_anchor = from;
    afterEdit({from, to - from, 0});
}

void TextView::undo()
{
    if (!m_store->canUndo())
        return;
    const TextStore::Change change = m_store->undo();
    // The caret goes behind the text the undo put back: 5 characters restored at 10 leave it at
    // 15.
    m_caret = m_anchor = change.position + change.added;
    afterEdit(change);
}

void TextView::redo()
{
    if (!m_store->canRedo())
        return;
    const TextStore::Change change = m_store->redo();
    m_caret = m_anchor = change.position + change.added;
    afterEdit(change);
}

void TextView::setWaiting(bool waiting)
{
    // Cleared before the replay, or the handlers below would put each event back into the queue.
    m_waiting = waiting;
    if (waiting)
        return;
    // The input held while the text was incomplete, in the order it came.
    const std::vector<std::unique_ptr<QEvent>> held = std::move(m_heldInput);
    m_heldInput.clear();
    for (const auto &input : held) {
        // Only key presses and input-method events are ever queued, so whatever is not a key press
        // can be cast to the other type.
        if (input->type() == QEvent::KeyPress)
            keyPressEvent(static_cast<QKeyEvent *>(input.get()));
        else
            inputMethodEvent(static_cast<QInputMethodEvent *>(input.get()));
    }
}

void TextView::keyPressEvent(QKeyEvent *event)
{
    if (m_waiting) {
        // Qt's event lasts only as long as this call, so the queue keeps a clone of its own.
        m_heldInput.emplace_back(event->clone());
        return;
    }
    if (event->matches(QKeySequence::Undo))
        return undo();
    // Ctrl+Y redoes on every platform, beside the platform's own
    // redo keys (only Ctrl+Shift+Z on X11 without a desktop).
    if (event->matches(QKeySequence::Redo)
        || (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier))
        return redo();
    if (event->matches(QKeySequence::SelectAll)) {
        // The anchor is set directly and then kept, so the selection runs from 0 to the end of the
        // text.
        m_anchor = 0;
        setCaret(m_store->length(), true);
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        const qsizetype from = std::min(m_caret, m_anchor);
        if (m_caret != m_anchor)
            QApplication::clipboard()->setText(
                m_store->text(from, std::max(m_caret, m_anchor) - from));
        if (event->matches(QKeySequence::Cut))
            removeSelectionOr(m_caret, m_caret);
        return;
    }
    if (event->matches(QKeySequence::Paste))
        return insertText(QApplication::clipboard()->text().replace(u'\r', u'\n'));

    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // One line less than fits, so that a line of the old page stays in view: 25 fitting lines move
    // by 24, and the step is never below 1.
    const int pageLines = int(std::max<qsizetype>(1, linesFitting(firstLine()) - 1));
    qsizetype target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        // Without Shift, an arrow key on a selection only collapses it to the edge on that side
        // and moves no further.
        target = m_caret != m_anchor && !shift ? std::min(m_caret, m_anchor)
                                                : previousPosition(m_caret);
        break;
    case Qt::Key_Right:
        target = m_caret != m_anchor && !shift ? std::max(m_caret, m_anchor)
                                                : nextPosition(m_caret);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // verticalMove() keeps the x the caret had before the first of these moves.
        setCaret(verticalMove(event->key() == Qt::Key_Up ? -1 : 1), shift);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int direction = event->key() == Qt::Key_PageUp ? -1 : 1;
        QScrollBar *bar = verticalScrollBar();
        bar->setValue(bar->value() + direction * pageLines);
        // verticalMove() starts from m_caret, so the caret is moved at each step without scrolling
        // or repainting. The single setCaret() after the loop settles the anchor and the view.
        for (int i = 0; i < pageLines; ++i) {
            const qsizetype moved = verticalMove(direction);
            if (moved == m_caret)
                break;
            m_caret = moved;
        }
        setCaret(m_caret, shift);
        return;
    }
    case Qt::Key_Home:
        target = control ? 0 : visualLineEdge(false);
        break;
    case Qt::Key_End:
        target = control ? m_store->length() : visualLineEdge(true);
        break;
    case Qt::Key_Backspace:
        return removeSelectionOr(previousPosition(m_caret), m_caret);
    case Qt::Key_Delete:
        return removeSelectionOr(m_caret, nextPosition(m_caret));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return insertText(QStringLiteral("\n"));
    default:
        break;
    }
    // -1 means that no key above chose a target, while 0 is a real one, the start of the text.
    // These moves give up the x kept for Up and Down.
    if (target >= 0) {
        m_goalX = -1;
        setCaret(target, shift);
        return;
    }
    const QString text = event->text();
    // Tabs and surrogate halves are let through by name, as isPrint() does not accept them, and
    // every character of the event must pass.
    const bool printable = !text.isEmpty()
        && std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.isPrint() || c == u'\t' || c.isSurrogate(); });
    // Ctrl with Alt is AltGr on some keyboards, which types.
    if (printable && (!control || event->modifiers() & Qt::AltModifier))
        return insertText(text, true);
    QAbstractScrollArea::keyPressEvent(event);
}

void TextView::mousePressEvent(QMouseEvent *event)
{
    if (m_waiting || event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    m_goalX = -1;
    setCaret(positionAt(event->position().toPoint()),
             event->modifiers() & Qt::ShiftModifier);
}

void TextView::mouseMoveEvent(QMouseEvent *event)
{
    // A move event names no single button, so the held ones are asked. The anchor stays where the
    // press put it, and dragging extends the selection.
    if (!m_waiting && event->buttons() & Qt::LeftButton)
        setCaret(positionAt(event->position().toPoint()), true);
}

void TextView::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TextView::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text reaches the store. An event that merely updates a composition has an
    // empty commit string and changes nothing.
    if (m_waiting)
        m_heldInput.emplace_back(event->clone());
    else if (!event->commitString().isEmpty())
        insertText(event->commitString(), true);
    event->accept();
}
