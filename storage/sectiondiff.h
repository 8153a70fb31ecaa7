#pragma once

#include <QStringView>

// How one notebook text differs from another, counted in sections: what a person wants to
// know before one version replaces the other.
namespace SectionDiff {

struct Counts
{
    int added = 0;   // sections only `after` has
    int removed = 0; // sections only `before` has
    int changed = 0; // sections both have, with other lines
    int same = 0;    // sections both have, unchanged
    int common() const { return changed + same; }
};

// Sections are told apart by their identifiers (the text before the first one, up to the
// first header line, counts as one more section); a section whose identifier repeats is
// matched with the one of the same place among those of its identifier.
Counts Compare(QStringView before, QStringView after);

} // namespace SectionDiff
