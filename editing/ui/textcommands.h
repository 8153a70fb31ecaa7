#pragma once

#include "editing/listcontinuation.h"
#include "editing/ui/editorinput.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class QPlainTextEdit;
struct TMemoEdit;

// The editor's small commands: the rule line, date and time, hard spaces and their
// visible form, superscripts and list continuation, and the editor's reactions to keys
// (a beep for typing into a read-only section), focus and changes. Each command that
// writes is one undo step. The editor's keys and focus reach it as an EditorInput.
class TextCommands : public QObject, public EditorInput
{
    Q_OBJECT

public:
    // What the commands ask of the window around them.
    struct Hooks
    {
        // Makes the section at the caret the current one; with `movedByCommand` false
        // the place is recorded in the history.
        std::function<void(bool movedByCommand)> setTitle;
        std::function<void()> beep;        // the system beep by default
        std::function<QDateTime()> now;    // the local clock by default
    };

    TextCommands(TMemoEdit &state, Hooks hooks, QObject *parent = nullptr);

    // The hooks in use; tests put their own clock and beep here.
    Hooks &hooks() { return m_hooks; }

    void Underline();
    void DateTime();
    void HardSpace();
    void ToggleHardSpaceVisible();
    bool HardSpaceVisible() const { return m_hardSpaceVisible; }
    void ContinueList(ListContinuation::Mode mode);
    // The superscript of a Ctrl+Alt key (a letter, or a keypad digit 1 to 3) at the
    // caret, while the editor has the focus; nothing for Q and other keys.
    void InsertSuperscript(int key, bool keypad);
    // Replaces the selection by `text`, caret after it, the view kept still.
    void InsertAtCaret(const QString &text);

    // Caret to `target`; the view scrolls only as far as needed to show it, and not
    // above `savedScroll`.
    static void RestoreView(QPlainTextEdit *editor, int target, int savedScroll);

signals:
    // The marks of the hard spaces are to be shown or hidden; the editor draws them.
    void hardSpaceVisibleChanged(bool visible);

private:
    // The editor's key handlers; true when the key must not go further.
    bool keyPress(QKeyEvent *event) override;
    bool keyRelease(QKeyEvent *event) override;
    bool focusIn(QFocusEvent *event) override;
    bool writable() const;

    TMemoEdit &m_state;
    QPlainTextEdit *m_memo = nullptr;
    Hooks m_hooks;
    bool m_hardSpaceVisible = false;
};
