#pragma once

#include <QList>
#include <QStringList>
#include <QStringView>

// Which lines of two texts differ: the lines outside a longest common subsequence of the
// two are marked, on each side.
namespace LineDiff {

struct Marks
{
    QList<bool> before; // per line of the earlier text: removed or changed
    QList<bool> after;  // per line of the later text: added or changed
    int removed = 0;
    int added = 0;
    bool same() const { return removed == 0 && added == 0; }
};

// The lines of `text`; a line break at its very end starts no further line.
QStringList Lines(QStringView text);

// Compares line by line. Beyond `maxCells` pairs of lines in the stretch where they differ,
// that whole stretch is marked rather than matched (a section of ordinary size is far from it).
Marks Compare(const QStringList &before, const QStringList &after,
              qsizetype maxCells = 4'000'000);

} // namespace LineDiff
