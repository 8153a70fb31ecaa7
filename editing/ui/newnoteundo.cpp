#include "editing/ui/newnoteundo.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {

// The first character in view.
int topOf(const QPlainTextEdit *memo)
{
    return memo->cursorForPosition(QPoint(0, 0)).position();
}

// Scrolls `memo` so that the line holding `top` is the first in view. The scroll bar
// counts lines laid out so far, so its old value alone may miss by a few lines.
void scrollTo(QPlainTextEdit *memo, int top)
{
    QScrollBar *bar = memo->verticalScrollBar();
    // The line's number as far as the text is laid out; the steps below mend the rest.
    bar->setValue(memo->document()->findBlock(top).firstLineNumber());
    while (topOf(memo) > top && bar->value() > bar->minimum())
        bar->setValue(bar->value() - 1);
    while (bar->value() < bar->maximum()) {
        const int value = bar->value();
        bar->setValue(value + 1);
        if (topOf(memo) > top) {
            bar->setValue(value);
            break;
        }
    }
}

} // namespace

NewNoteUndo::NewNoteUndo(QPlainTextEdit *memo, const Place &before, Hooks hooks)
    : m_memo(memo)
    , m_before(before)
    , m_hooks(std::move(hooks))
{
    const std::shared_ptr<Place> after = m_after;
    QMetaObject::invokeMethod(
        memo, [memo, after] { *after = PlaceOf(memo); }, Qt::QueuedConnection);
}

NewNoteUndo::Place NewNoteUndo::PlaceOf(const QPlainTextEdit *memo)
{
    const QTextCursor cursor = memo->textCursor();
    return {cursor.anchor(), cursor.position(), topOf(memo)};
}

void NewNoteUndo::undo()
{
    if (m_hooks.takeNode)
        m_hooks.takeNode();
    goTo(m_before);
}

void NewNoteUndo::redo()
{
    if (m_hooks.putNode)
        m_hooks.putNode();
    goTo(*m_after);
}

void NewNoteUndo::goTo(const Place &place) const
{
    if (!m_memo)
        return;
    const std::function<void()> setTitle = m_hooks.setTitle;
    QPlainTextEdit *memo = m_memo;
    const auto go = [memo, place, setTitle] {
        const int last = memo->document()->characterCount() - 1;
        QTextCursor cursor(memo->document());
        cursor.setPosition(std::clamp(place.anchor, 0, last));
        cursor.setPosition(std::clamp(place.position, 0, last), QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        scrollTo(memo, std::clamp(place.top, 0, last));
        if (setTitle)
            setTitle();
    };
    QMetaObject::invokeMethod(memo, go, Qt::QueuedConnection);
}
