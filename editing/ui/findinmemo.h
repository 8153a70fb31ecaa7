#pragma once

#include <QStringView>

class NotebookDocument;
class QPlainTextEdit;

// Finds `text` in the editor (whose document is `notebook`) without regard to letter case (TextSearch), wrapping
// around the end. Positions are the editor's own (a line break counts one).
//   start = -1 (any negative): from the character after the caret (selection start) s;
//   start =  0: from the beginning, s = 0;
//   start >  0: from `start` itself (clamped to the text's end), s = that position.
// A search that begins after position 0 and finds nothing is repeated over the whole
// text. A match is selected and its line becomes the editor's top line (unless the
// view already shows the text's end). Nothing found, or an empty text: the selection
// is removed and the caret stands at s.
bool FindInMemo(QPlainTextEdit *memo, NotebookDocument &notebook, QStringView text, int start);
