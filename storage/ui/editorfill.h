#pragma once

#include <QString>
#include <QStringView>

class PieceQueue;
class QPlainTextEdit;
class WorkProgress;

namespace EditorFill {

// Replaces the whole text of `memo` by `text` ('\n' line breaks) as setPlainText() does:
// nothing to undo, the caret at the start. While `progress` reports, the text goes in
// line-aligned pieces, the share put in carried from `from` to `to` percent. When `memo`
// already holds the first `shown` units of `text` (whole lines, put in by Fill) and
// `progress` lets the window in, they stay as they are, caret and view included, and the
// window is drawn and scrolls between the pieces of the rest.
void Fill(QPlainTextEdit *memo, const QString &text, WorkProgress *progress = nullptr,
          int from = 0, int to = 100, qsizetype shown = 0);

// Adds the pieces `queue` hands over, as they come, behind the first lines `memo` shows
// (put in by Fill): nothing to undo, caret and view kept, the window drawn and scrolled
// between the pieces while `progress` lets it in. The pieces begin with `shown`, the text
// of those lines after any prefix, which is passed over. The share put in, of about
// `estimate` units, is carried from `from` to `to` percent. False when the pieces were
// not the whole text or did not begin with `shown`: `memo` then holds a part of the text,
// and the whole is to be put in by Fill.
bool FillAsTaken(QPlainTextEdit *memo, PieceQueue &queue, QStringView shown, qsizetype estimate,
                 WorkProgress &progress, int from, int to);

// Removes what `memo` holds after its first `units`, leaving nothing to undo.
void KeepFirst(QPlainTextEdit *memo, qsizetype units);

} // namespace EditorFill
