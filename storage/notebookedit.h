#pragma once

#include <algorithm>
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
