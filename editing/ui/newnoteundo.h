#pragma once

#include <QPointer>
#include <QTextDocument>

#include <functional>
#include <memory>

class QPlainTextEdit;

// The part of a new note's undo step that is not text: taking the note back also takes
// its tree node out and puts the caret and the view where they were before the command;
// doing it again puts the node back and shows the note's header as the command did.
// It stands last in the note's edit block of the editor's document, which owns it.
class NewNoteUndo : public QAbstractUndoItem
{
public:
    // A caret (with its selection) and the view: the first character in view.
    struct Place
    {
        int anchor = 0;
        int position = 0;
        int top = 0;
    };

    struct Hooks
    {
        std::function<void()> takeNode; // the note's tree node out of the tree
        std::function<void()> putNode;  // and back in
        // Makes the section at the caret the current one, recording nothing.
        std::function<void()> setTitle;
    };

    // The place after the command is taken once the editor has shown the new header.
    NewNoteUndo(QPlainTextEdit *memo, const Place &before, Hooks hooks = {});

    // The tree's part, known once the note's tree node is added.
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The caret and view of `memo` now.
    static Place PlaceOf(const QPlainTextEdit *memo);

    void undo() override;
    void redo() override;

private:
    // The document sets the caret where its own edit ended once this item has run:
    // the place is put right after that.
    void goTo(const Place &place) const;

    QPointer<QPlainTextEdit> m_memo;
    Place m_before;
    std::shared_ptr<Place> m_after = std::make_shared<Place>();
    Hooks m_hooks;
};
