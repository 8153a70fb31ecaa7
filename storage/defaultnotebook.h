#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The notebook the program carries inside itself: a manual of the program with an empty
// note pad, its navigation tree, the read-only "Version" and "License" text and the window
// icon. Start-up writes each missing notebook file from these bytes.
namespace DefaultNotebook {

// Exact bytes of "Notepad.text": UTF-8 without byte-order mark, CR LF between lines,
// without the read-only prefix.
QByteArray text();

// Exact bytes of "Notepad.tree": one node text per line, one TAB per level, CR LF.
QByteArray tree();

// Exact bytes of "Notepad.bmp", the 48 x 48 window icon.
QByteArray icon();

// Exact bytes of "ReadMe.txt", the short description of the program.
QByteArray readMe();

// The lines of the read-only text that stands in front of the notebook while it is open;
// never written to any file.
QStringList readOnlyLines();

// Depth-first indexes (from 0) of the nodes of tree() whose children are shown when the
// default tree is first displayed. The tree file cannot carry this state.
QList<int> expandedNodes();

} // namespace DefaultNotebook
