/*
 * Hands a step's edits to the replay callback, or does nothing when that is empty.
 */
#include "storage/ui/steppieces.h"

#include <algorithm>

StepPieces::StepPieces(std::shared_ptr<const Edits> edits, Replay replay)
    : m_edits(std::move(edits))
    , m_replay(std::move(replay))
{
}

void StepPieces::undo()
{
    if (!m_replay)
        return;
    // The last edit is taken back first.
    Edits reversed;
    reversed.reserve(m_edits->size());
    // Edits A, B become B reversed, A reversed: B was made in the text A left.
    std::transform(m_edits->rbegin(), m_edits->rend(), std::back_inserter(reversed),
                   [](const NotebookEdit &edit) { return edit.reversed(); });
    m_replay(reversed);
}

void StepPieces::redo()
{
    if (m_replay)
        m_replay(*m_edits);
}
