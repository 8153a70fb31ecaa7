#pragma once

#include <QString>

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

} // namespace EditorFill
