#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <type_traits>

// One edit of the notebook's text: `removed` units from `position` replaced by `added`
// units, positions counted before the edit in the editor's units (a line break counts
// one). An edit whose stretch is not known may have changed anything: whatever follows
// the text reads it again.
struct NotebookEdit
{
    int position = 0;
    int removed = 0;
    int added = 0;
    bool known = true;

    static NotebookEdit Unknown() { return {0, 0, 0, false}; }

    // Where the removed stretch ended, before the edit.
    int removedEnd() const { return position + removed; }
    int growth() const { return added - removed; }

    // The edit that takes the text back: what was added goes, what was removed returns.
    NotebookEdit reversed() const { return {position, added, removed, known}; }

    // The one stretch that holds every edit of `edits`, made one after the other (each
    // counted in the text the ones before it left), counted as a text document announces
    // such a run when it ends: from the first place any of them touched, to the last.
    // No value when an edit is not known. `edits` must not be empty.
    template<typename Edits>
    static std::optional<NotebookEdit> Spanning(const Edits &edits)
    {
        NotebookEdit span;
        bool first = true;
        for (const NotebookEdit &edit : edits) {
            if (!edit.known)
                return std::nullopt;
            if (first) {
                span = edit;
                first = false;
                continue;
            }
            // Both ends of the span, counted in the text as it is before this edit.
            const int from = std::min(span.position, edit.position);
            const int to = std::max(span.position + span.added, edit.removedEnd());
            const int before = span.removed + (span.position - from)
                               + (to - (span.position + span.added));
            span = {from, before, to - from + edit.growth(), true};
        }
        return span;
    }

    // Puts `edits`, made one after the other, in the order of their places in the text,
    // each counted in the text the ones before it in the new order leave: the same change
    // in the end, and every edit then stands where the text after all of them has it.
    // False (and `edits` in some order of the same change) when two of them overlap.
    template<typename Edits>
    static bool SortByPlace(Edits &edits)
    {
        for (std::size_t pass = 0; pass < std::size_t(edits.size()); ++pass) {
            bool swapped = false;
            for (std::size_t i = 0; i + 1 < std::size_t(edits.size()); ++i) {
                NotebookEdit &earlier = edits[i];
                NotebookEdit &later = edits[i + 1];
                if (later.position >= earlier.position + earlier.added)
                    continue;
                if (later.removedEnd() > earlier.position)
                    return false;
                // The later edit lies wholly before the earlier one's stretch: made first,
                // it moves that stretch by its growth.
                const NotebookEdit moved{earlier.position + later.growth(), earlier.removed,
                                         earlier.added, earlier.known};
                earlier = later;
                later = moved;
                swapped = true;
            }
            if (!swapped)
                break;
        }
        return true;
    }

    friend bool operator==(const NotebookEdit &, const NotebookEdit &) = default;

    // Where a place at `at` stands after the edit: one before the edit stays, one after
    // the removed stretch moves with the text, one inside it goes to the end of what was
    // added.
    template<typename Position>
    Position moved(Position at) const
    {
        if (at < position)
            return at;
        return at >= removedEnd() ? at + growth() : Position(position) + added;
    }

    // Follows the edit in `places`, a container ordered by the position `positionOf`
    // gives a reference to: the places inside the removed stretch go, those after it
    // move with the text. Returns the first place after the edit.
    template<typename Places, typename PositionOf>
    auto follow(Places &places, PositionOf &&positionOf) const
    {
        using Position = std::remove_reference_t<decltype(positionOf(*places.begin()))>;
        const auto before = [&](auto &place, Position at) { return positionOf(place) < at; };
        const auto first = std::lower_bound(places.begin(), places.end(), Position(position),
                                            before);
        const auto last = std::lower_bound(first, places.end(), Position(removedEnd()), before);
        const auto after = places.erase(first, last);
        for (auto it = after; it != places.end(); ++it)
            positionOf(*it) += Position(growth());
        return after;
    }
};
