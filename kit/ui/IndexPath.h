#pragma once
// A place in a sectioned list: the section and the row in it (a collection calls the row its item).
#include <compare>

namespace kit {

struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath forRow(int row, int section) { return {section, row}; }
    static IndexPath forItem(int item, int section) { return {section, item}; }
    int item() const { return row; }

    // Section first, then row.
    auto operator<=>(const IndexPath&) const = default;
};

} // namespace kit
