/*
 * Splits each of two texts into sections at its header lines, keys them in a hash and compares the
 * two hashes key by key, so a section that only moved still counts as the same. The hashes hold
 * views into the caller's texts, not copies.
 */
#include "storage/sectiondiff.h"

#include "text/notebooktext.h"

#include <QHash>
#include <QList>
#include <QString>

namespace SectionDiff {

namespace {

// Each section's key (its identifier, with a count when it repeats) and its whole text.
QHash<QString, QStringView> SectionsOf(QStringView text)
{
    QHash<QString, QStringView> sections;
    QHash<QString, int> seen;
    QString key; // the lines before the first header
    qsizetype start = 0;
    qsizetype line = 0;
    const auto close = [&](qsizetype end) {
        // Text that starts with a header has nothing before it, and that empty stretch is not
        // counted as a section.
        if (end > start || !key.isEmpty()) {
            // The first "A" keeps its key, the second becomes "A#1", the third "A#2".
            const int repeat = seen[key]++;
            sections.insert(repeat == 0 ? key : key + u'#' + QString::number(repeat),
                            text.sliced(start, end - start));
        }
    };
    while (line < text.size()) {
        qsizetype end = text.indexOf(u'\n', line);
        if (end < 0)
            end = text.size();
        const QStringView lineText = text.sliced(line, end - line);
        if (lineText.startsWith(NotebookText::HeaderPrefix)) {
            close(line);
            start = line;
            key = NotebookText::SectionAddress(lineText);
        }
        // Without a final line feed this steps to size + 1, which still ends the loop.
        line = end + 1;
    }
    // No header follows the last section, so it is closed here.
    close(text.size());
    return sections;
}

} // namespace

Counts Compare(QStringView before, QStringView after)
{
    const QHash<QString, QStringView> old = SectionsOf(before);
    const QHash<QString, QStringView> now = SectionsOf(after);
    Counts counts;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto match = old.constFind(it.key());
        if (match == old.cend())
            ++counts.added;
        else if (*match == *it)
            ++counts.same;
        else
            ++counts.changed;
    }
    for (auto it = old.cbegin(); it != old.cend(); ++it) {
        if (!now.contains(it.key()))
            ++counts.removed;
    }
    return counts;
}

} // namespace SectionDiff
