#include "editing/ui/textcommands.h"

#include "editing/textinserts.h"
#include "storage/ui/memoedit.h"
#include "text/notebooktext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace {

// Keys a read-only section takes without a beep: they move, or type nothing.
bool isSilentInReadOnly(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        // The function keys are commands.
        return key >= Qt::Key_F1 && key <= Qt::Key_F35;
    }
}

} // namespace

TextCommands::TextCommands(TMemoEdit &state, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_memo(state.Memo)
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.beep)
        m_hooks.beep = [] { QApplication::beep(); };
    if (!m_hooks.now)
        m_hooks.now = [] { return QDateTime::currentDateTime(); };
}

bool TextCommands::writable() const
{
    return !m_memo->isReadOnly();
}

void TextCommands::RestoreView(QPlainTextEdit *editor, int target, int savedScroll)
{
    // Either scrolls just enough to show the caret.
    QTextCursor cursor = editor->textCursor();
    if (cursor.position() != target || cursor.hasSelection()) {
        cursor.setPosition(target);
        editor->setTextCursor(cursor);
    } else {
        editor->ensureCursorVisible();
    }
    QScrollBar *bar = editor->verticalScrollBar();
    if (bar->value() < savedScroll) {
        bar->setValue(savedScroll);
        editor->ensureCursorVisible();
    }
}

void TextCommands::InsertAtCaret(const QString &text)
{
    const int scroll = m_memo->verticalScrollBar()->value();
    QTextCursor cursor = m_memo->textCursor();
    const int start = cursor.selectionStart();
    // An edit block of its own: never merged with the typing before it on undo.
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    RestoreView(m_memo, start + int(text.size()), scroll);
}

void TextCommands::Underline()
{
    if (!writable())
        return;
    const int scroll = m_memo->verticalScrollBar()->value();
    QTextCursor cursor = m_memo->textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.beginEditBlock();
    cursor.insertText(u'\n' + NotebookText::RuleLine());
    cursor.endEditBlock();
    // The caret ends the rule, ready for a line break and the text under it.
    RestoreView(m_memo, cursor.position(), scroll);
}

void TextCommands::DateTime()
{
    if (writable())
        InsertAtCaret(TextInserts::DateTimeText(m_hooks.now(), QLocale()));
}

void TextCommands::HardSpace()
{
    if (writable() && m_memo->hasFocus())
        InsertAtCaret(QString(NotebookText::Nbsp));
}

void TextCommands::ToggleHardSpaceVisible()
{
    m_hardSpaceVisible = !m_hardSpaceVisible;
    // The editor draws the marks over the text, which stays as it is: the section's
    // read-only state is not the toggle's to change.
    emit hardSpaceVisibleChanged(m_hardSpaceVisible);
}

void TextCommands::ContinueList(ListContinuation::Mode mode)
{
    const int scroll = m_memo->verticalScrollBar()->value();
    QTextCursor cursor = m_memo->textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // The line is broken at the caret and the new line written in one edit.
    const QTextBlock line = cursor.block();
    const int column = cursor.positionInBlock();
    const QString text = line.text();
    const QString current = text.sliced(column);
    const ListContinuation::NewLine continued =
        ListContinuation::Continue(QStringView(text).first(column), current, mode);
    cursor.setPosition(line.position() + int(text.size()), QTextCursor::KeepAnchor);
    cursor.insertText(u'\n' + continued.text);
    cursor.endEditBlock();
    RestoreView(m_memo, line.position() + column + 1 + continued.caret, scroll);
}

void TextCommands::InsertSuperscript(int key, bool keypad)
{
    const QChar mark = TextInserts::SuperscriptForKey(key, keypad);
    if (mark.isNull() || !m_memo->hasFocus())
        return;
    // Writing into a read-only section is refused like typing there.
    if (!writable())
        m_hooks.beep();
    else
        InsertAtCaret(mark);
}

bool TextCommands::focusIn(QFocusEvent *)
{
    m_hooks.setTitle(true);
    return false;
}

bool TextCommands::keyPress(QKeyEvent *event)
{
    // List continuation acts on the press: the keys may be let go in any order.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!(modifiers & Qt::ControlModifier)
        || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)) {
        return false;
    }
    if (!writable()) {
        m_hooks.beep();
        return true;
    }
    if (modifiers & Qt::ShiftModifier)
        ContinueList(ListContinuation::Mode::IndentOnly);
    else if (modifiers & Qt::AltModifier)
        ContinueList(ListContinuation::Mode::WholeLine);
    else
        ContinueList(ListContinuation::Mode::Continue);
    return true;
}

bool TextCommands::keyRelease(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if ((modifiers & Qt::ControlModifier) || writable())
        return false;
    // Releasing Alt alone leaves the read-only section as it is.
    if (event->key() == Qt::Key_Alt)
        return true;
    if (!(modifiers & Qt::AltModifier) && !isSilentInReadOnly(event->key()))
        m_hooks.beep();
    return false;
}
