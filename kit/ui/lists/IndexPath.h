#pragma once
// A place in a sectioned list: the section and the row in it (a collection calls the row its item).
#include <compare>

namespace kit {

struct IndexPath {
    int section = 0;
    int row = 0;

    int item() const { return row; }

    // Section first, then row.
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace kit
