/*
 * Splits texts into lines and marks the lines that two such lists do not share. Compare first sets
 * aside the equal lines at both ends, then matches the stretch between with a table of common
 * subsequence lengths, whose size maxCells limits. The marks are indexed by whole-text line
 * numbers, so each index into the stretch is shifted by head.
 */
#include "versions/linediff.h"

#include <algorithm>
#include <vector>

namespace LineDiff {

QStringList Lines(QStringView text)
{
    // An empty text has no lines, while "a\n\n" has two: "a" and an empty one.
    if (text.isEmpty())
        return {};
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList lines;
    for (const QStringView line : text.tokenize(u'\n'))
        lines.append(line.toString());
    return lines;
}

Marks Compare(const QStringList &before, const QStringList &after, qsizetype maxCells)
{
    Marks marks;
    marks.before.fill(false, before.size());
    marks.after.fill(false, after.size());
    // The lines both start and end with are the same; only the stretch between is matched.
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    // The tail stops where the head ended, so no line counts twice: [a] against [a, a] gives head
    // 1, tail 0 and one added line.
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head
           && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    const qsizetype n = before.size() - head - tail;
    const qsizetype m = after.size() - head - tail;
    const auto markAll = [&] {
        for (qsizetype i = 0; i < n; ++i)
            marks.before[head + i] = true;
        for (qsizetype j = 0; j < m; ++j)
            marks.after[head + j] = true;
    };
    // With one side of the stretch empty, marking everything is already the exact answer.
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > maxCells) {
        markAll();
    } else {
        // Lengths of the longest common subsequences of the suffixes, then one walk.
        std::vector<int> lcs(size_t((n + 1) * (m + 1)), 0);
        const auto at = [&](qsizetype i, qsizetype j) -> int & {
            return lcs[size_t(i * (m + 1) + j)];
        };
        for (qsizetype i = n - 1; i >= 0; --i) {
            for (qsizetype j = m - 1; j >= 0; --j) {
                at(i, j) = before[head + i] == after[head + j]
                               ? at(i + 1, j + 1) + 1
                               : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        // On a tie the earlier text's line is marked first. For [a, b] against [b, a] both lengths
        // are 1, so the first a is marked removed, b is matched, and the last a is marked added.
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < n && j < m) {
            if (before[head + i] == after[head + j]) {
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                marks.before[head + i++] = true;
            } else {
                marks.after[head + j++] = true;
            }
        }
        for (; i < n; ++i)
            marks.before[head + i] = true;
        for (; j < m; ++j)
            marks.after[head + j] = true;
    }
    marks.removed = int(std::count(marks.before.cbegin(), marks.before.cend(), true));
    marks.added = int(std::count(marks.after.cbegin(), marks.after.cend(), true));
    return marks;
}

} // namespace LineDiff
