#pragma once

#include <QByteArray>
#include <QtGlobal>

// Seeded synthetic notebooks for the benchmarks: the same seed gives the same bytes on
// every run and machine, so runs compare.
namespace NotebookGenerator {

inline constexpr qint64 OneMB = 1024 * 1024;

// A notebook text file (UTF-8 without mark, CR LF) of at least `bytes` bytes, ending at
// a line end: Slovak prose in sections with header and rule lines, contents lines with
// dot leaders and ":#" links, identifier links, fragment addresses, footnote marks and
// footnote lines.
QByteArray text(qint64 bytes, quint32 seed);

// A tree file (one TAB per level, CR LF) of `nodes` node texts of the form
// caption + ":#" + section address, nested up to six levels deep.
QByteArray tree(int nodes, quint32 seed);

} // namespace NotebookGenerator
