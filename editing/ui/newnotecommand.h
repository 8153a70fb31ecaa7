#pragma once

#include "storage/answer.h"

#include <QObject>
#include <QString>

#include <functional>

class LinkForm;
class QAbstractUndoItem;
class QWidget;
struct TMemoEdit;

// The new-note command: proposes an identifier, asks for the note in the new-item
// dialog, writes the section's header, rule and first text above the caret's line,
// makes it the current section and adds its node to the navigation tree.
class NewNoteCommand : public QObject
{
    Q_OBJECT

public:
    // The tree's selected node, as the command reads it.
    struct TreeNode
    {
        bool selected = false;
        QString anchor; // the section address its link leads to, if any
        int childCount = 0;
    };

    // Taking a tree node back out and putting it in again.
    struct TreeChange
    {
        std::function<void()> undo;
        std::function<void()> redo;
    };

    // What the command asks of the window around it.
    struct Hooks
    {
        std::function<TreeNode()> selectedNode;
        // Adds a node as the last child of the selected node or just before it; returns
        // how the node is taken out again and put back, for the note's undo step.
        std::function<TreeChange(const QString &caption, const QString &nodeText,
                                 bool asChild)>
            addToContent;
        // Makes the section at the caret the current one; with `movedByCommand` false
        // the place is recorded in the history.
        std::function<void(bool movedByCommand)> setTitle;
        std::function<void(const QString &message)> showMessage;
        std::function<Answer(const QString &caption, const QString &message)> ask;
    };

    // The proposed identifier and where the new node goes.
    struct Proposal
    {
        QString identifier;
        bool asChild = false;
    };

    // `readOnlyLines` is the number of lines of the read-only prefix in front of the
    // notebook text; nothing is written among them.
    NewNoteCommand(TMemoEdit &state, int readOnlyLines, Hooks hooks,
                   QWidget *dialogParent = nullptr);

    // The whole command; only Shift among `modifiers` counts (a sub-note).
    void NewItem(Qt::KeyboardModifiers modifiers);

    // The identifier proposed for a new note or, with `subNote`, a sub-note of the
    // selected node. Rebuilds the section list when it numbers from 1.
    Proposal Propose(bool subNote);

    // What follows the dialog's OK: normalises the identifier and title, asks before a
    // second section of the same address, writes the note above line `line`, makes it
    // the current section (recorded in the history) and adds its tree node. False when
    // the user declined the duplicate. One undo takes text and tree node back and puts
    // the caret and the view where they were.
    bool AddNote(int line, QString identifier, QString title, const QString &text,
                 bool asChild);

    // Writes a confirmed note above line `line` (normalised identifier and title) as
    // one undo step, selects its address and adds it to the section list. With an
    // empty identifier only the two empty lines at the end are written. `undoItem`, when
    // given, is taken into that undo step.
    void WriteNote(int line, const QString &identifier, const QString &title,
                   const QString &text, QAbstractUndoItem *undoItem = nullptr);

    LinkForm *FormLink() const { return m_form; }

    static QString EmptyMessage();
    static QString ExistsCaption();
    static QString ExistsMessage(const QString &identifier);

private:
    TMemoEdit &m_state;
    int m_readOnlyLines = 0;
    Hooks m_hooks;
    LinkForm *m_form = nullptr;
};
