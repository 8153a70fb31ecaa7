#pragma once

// A short built-in notebook used until the full one joins this branch; same functions
// as DefaultNotebook, so the swap is the alias in builtinnotebook.h.

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace FallbackNotebook {

// Exact bytes of "Notepad.text" (UTF-8, CR LF, without the read-only prefix).
QByteArray text();
// Exact bytes of "Notepad.tree".
QByteArray tree();
// Exact bytes of "Notepad.bmp", a 48 x 48 picture.
QByteArray icon();
QByteArray readMe();
// The read-only text kept in front of the notebook while it is open.
QStringList readOnlyLines();
// Depth-first indexes of the tree nodes shown expanded at first.
QList<int> expandedNodes();

} // namespace FallbackNotebook
