#pragma once
// Lists of registered things (roots, step entries, animators, colliders, bodies) leave a hole
// where one leaves, so that a walk in progress keeps its indices, and close the holes later in
// one pass. Each entry knows its own place in the list, so the pass tells every entry it moves
// where it now stands.
#include <cstddef>
#include <vector>

namespace eng {

// From index `from` on (every entry before it is known to be in place), moves each entry that
// is not a hole down over the holes before it, keeping the order, tells it its new index with
// place(entry, index), and drops the tail.
template <class T, class IsHole, class Place>
void CloseHoles(std::vector<T>& items, size_t from, IsHole&& isHole, Place&& place) {
    size_t out = from;
    for (size_t i = from; i < items.size(); ++i) {
        if (isHole(items[i])) continue;
        place(items[i], out);
        items[out++] = items[i];
    }
    items.resize(out);
}

}  // namespace eng
