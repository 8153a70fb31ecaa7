#include "storage/ui/editorfill.h"

#include "storage/piecequeue.h"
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

// The editor while text is added at its end: nothing of it to undo, and the vertical
// scroll bar already standing. A bar that appears only once the text is in narrows the
// view, and at a new width the editor's layout is redone for every line, which gives
// each line a layout object of its own: hundreds of megabytes for a large notebook, of
// which only the lines ever shown need theirs.
class Appending
{
public:
    explicit Appending(QPlainTextEdit *memo)
        : m_memo(memo)
        , m_policy(memo->verticalScrollBarPolicy())
        , m_undo(memo->document()->isUndoRedoEnabled())
    {
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    ~Appending()
    {
        if (!m_cursor.isNull())
            m_memo->document()->setUndoRedoEnabled(m_undo);
        m_memo->setVerticalScrollBarPolicy(m_policy);
    }
    Appending(const Appending &) = delete;
    Appending &operator=(const Appending &) = delete;

    // Adds `text` at the end; the first call starts the appending.
    void append(const QString &text)
    {
        if (m_cursor.isNull()) {
            m_memo->document()->setUndoRedoEnabled(false);
            m_cursor = QTextCursor(m_memo->document());
            m_cursor.movePosition(QTextCursor::End);
        }
        m_cursor.insertText(text);
    }

private:
    QPlainTextEdit *m_memo;
    Qt::ScrollBarPolicy m_policy;
    bool m_undo;
    QTextCursor m_cursor;
};

// The window's turn about every frame, while `input` lets it in.
class Turns
{
public:
    explicit Turns(LoadingInput *input)
        : m_input(input)
    {
        m_turn.start();
    }
    void maybeYield()
    {
        if (m_input && m_turn.elapsed() >= TurnMs) {
            m_input->yieldToWindow();
            m_turn.restart();
        }
    }

private:
    LoadingInput *m_input;
    QElapsedTimer m_turn;
};

} // namespace

namespace EditorFill {

void Fill(QPlainTextEdit *memo, const QString &text, WorkProgress *progress, int from, int to,
          qsizetype shown)
{
    Appending appending(memo);
    // The window is let in to scroll the lines already shown; with none, it would show
    // the top of a half-filled text rather than where the load ends.
    LoadingInput *input = progress && shown > 0 ? progress->input() : nullptr;
    if (!input && (!progress || !progress->reporting())) {
        memo->setPlainText(text);
        return;
    }
    qsizetype end = shown;
    if (!input) {
        // Progress is painted between the pieces; the half-filled view need not be.
        memo->viewport()->setUpdatesEnabled(false);
        end = pieceEnd(text, 0);
        memo->setPlainText(text.first(end));
    }
    Turns turns(input);
    while (end < text.size()) {
        progress->report(end, text.size(), from, to);
        turns.maybeYield();
        const qsizetype next = pieceEnd(text, end);
        appending.append(text.sliced(end, next - end));
        end = next;
    }
    memo->viewport()->setUpdatesEnabled(true);
    progress->report(to);
}

bool FillAsTaken(QPlainTextEdit *memo, PieceQueue &queue, QStringView shown, qsizetype estimate,
                 WorkProgress &progress, int from, int to)
{
    Appending appending(memo);
    Turns turns(progress.input());
    qsizetype passed = 0; // of `shown`
    qsizetype taken = 0;
    while (!queue.done()) {
        turns.maybeYield();
        std::optional<QString> piece = queue.take(int(TurnMs));
        if (!piece)
            continue;
        taken += piece->size();
        progress.report(std::min(taken, estimate), estimate, from, to);
        if (passed < shown.size()) {
            const qsizetype same = std::min(piece->size(), shown.size() - passed);
            if (QStringView(*piece).first(same) != shown.sliced(passed, same)) {
                queue.cancel();
                return false;
            }
            passed += same;
            if (same == piece->size())
                continue;
            piece->remove(0, same);
        }
        appending.append(*piece);
    }
    if (!queue.whole() || passed != shown.size())
        return false;
    progress.report(to);
    return true;
}

void KeepFirst(QPlainTextEdit *memo, qsizetype units)
{
    QTextDocument *document = memo->document();
    if (document->characterCount() - 1 <= units)
        return;
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.setPosition(int(units));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    document->setUndoRedoEnabled(undo);
}

} // namespace EditorFill
