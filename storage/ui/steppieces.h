#pragma once

#include "storage/notebookedit.h"

#include <QAbstractUndoItem>
#include <QList>

#include <functional>
#include <memory>

// The mark an undo step edited in several places carries in the text document's undo
// stack: it holds the step's edits as they were announced one by one, and when the step
// is undone or redone it hands them on, reversed or as they were, so that the edit the
// text document then announces as one stretch (from the first place to the last, most of
// a large text between them unchanged) can be followed as the pieces it is.
class StepPieces : public QAbstractUndoItem
{
public:
    using Edits = QList<NotebookEdit>;
    // Called while the step is undone or redone, before the document announces it, with
    // the edits that take the text from where it was to where it is going.
    using Replay = std::function<void(const Edits &edits)>;

    StepPieces(std::shared_ptr<const Edits> edits, Replay replay);

    void undo() override;
    void redo() override;

private:
    std::shared_ptr<const Edits> m_edits;
    Replay m_replay;
};
