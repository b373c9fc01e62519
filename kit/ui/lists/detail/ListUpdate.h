#pragma once
// Where the rows (items) of a sectioned list went when some were deleted, counted in the old
// numbering, and some inserted, counted in the new one, as tables and collections apply such
// changes (internal to kit/ui). Reloaded rows are deleted and inserted at once.
#include "kit/ui/lists/IndexPath.h"

#include <string>
#include <vector>

namespace kit {

struct ListUpdate {
    // Per section, each old row's new index, or -1 when it was deleted.
    std::vector<std::vector<int>> moved;
    // Per section, the new rows that were inserted, ascending.
    std::vector<std::vector<int>> inserted;
    // Why the change does not fit the counts; empty when it does.
    std::string error;

    static ListUpdate between(const std::vector<int>& oldCounts, const std::vector<int>& newCounts,
        const std::vector<IndexPath>& deleted, const std::vector<IndexPath>& inserted);
    // The new place of an old row; its row is -1 when it went.
    IndexPath remap(const IndexPath& old) const;
};

} // namespace kit
