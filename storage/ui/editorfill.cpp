#include "storage/ui/editorfill.h"

#include "storage/ui/loadinginput.h"
#include "storage/ui/workprogress.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// About a hundred steps for a 50 MB notebook, each short enough to go unnoticed, and
// few enough for their own cost not to be: smaller ones make the whole fill longer.
constexpr qsizetype PieceUnits = 512 * 1024;
// While the window is let in, it has its turn about every frame.
constexpr qint64 TurnMs = 15;

// Where the piece that starts at `from` ends: just after the first line break at least
// PieceUnits on, or at the end of the text.
qsizetype pieceEnd(const QString &text, qsizetype from)
{
    if (text.size() - from <= PieceUnits)
        return text.size();
    const qsizetype lineBreak = text.indexOf(u'\n', from + PieceUnits);
    return lineBreak < 0 ? text.size() : lineBreak + 1;
}

} // namespace

namespace EditorFill {

void Fill(QPlainTextEdit *memo, const QString &text, WorkProgress *progress, int from, int to,
          qsizetype shown)
{
    // The text goes in with the vertical scroll bar already standing. A bar that appears
    // only once the text is in narrows the view, and at a new width the editor's layout
    // is redone for every line, which gives each line a layout object of its own:
    // hundreds of megabytes for a large notebook, of which only the lines ever shown
    // need theirs.
    const Qt::ScrollBarPolicy policy = memo->verticalScrollBarPolicy();
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The window is let in to scroll the lines already shown; with none, it would show
    // the top of a half-filled text rather than where the load ends.
    LoadingInput *input = progress && shown > 0 ? progress->input() : nullptr;
    if (!input && (!progress || !progress->reporting())) {
        memo->setPlainText(text);
    } else {
        qsizetype end = shown;
        if (!input) {
            // Progress is painted between the pieces; the half-filled view need not be.
            memo->viewport()->setUpdatesEnabled(false);
            end = pieceEnd(text, 0);
            memo->setPlainText(text.first(end));
        }
        QTextDocument *document = memo->document();
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        QElapsedTimer turn;
        turn.start();
        while (end < text.size()) {
            progress->report(end, text.size(), from, to);
            if (input && turn.elapsed() >= TurnMs) {
                input->yieldToWindow();
                turn.restart();
            }
            const qsizetype next = pieceEnd(text, end);
            cursor.insertText(text.sliced(end, next - end));
            end = next;
        }
        document->setUndoRedoEnabled(undo);
        memo->viewport()->setUpdatesEnabled(true);
        progress->report(to);
    }
    memo->setVerticalScrollBarPolicy(policy);
}

} // namespace EditorFill
