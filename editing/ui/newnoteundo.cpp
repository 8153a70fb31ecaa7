#include "editing/ui/newnoteundo.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>

NewNoteUndo::NewNoteUndo(QPlainTextEdit *memo, const Place &before, const Place &after,
                         Hooks hooks)
    : m_memo(memo)
    , m_before(before)
    , m_after(after)
    , m_hooks(std::move(hooks))
{
}

NewNoteUndo::Place NewNoteUndo::PlaceOf(const QPlainTextEdit *memo)
{
    const QTextCursor cursor = memo->textCursor();
    return {cursor.anchor(), cursor.position(), memo->verticalScrollBar()->value()};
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
    goTo(m_after);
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
        memo->verticalScrollBar()->setValue(place.scroll);
        if (setTitle)
            setTitle();
    };
    QMetaObject::invokeMethod(memo, go, Qt::QueuedConnection);
}
