/*
 * Checks a batch of row deletions and insertions against the old and new counts of each section.
 * When they fit, it works out each surviving old row's new index. Any failure returns at once with
 * only error set, leaving moved and inserted empty.
 */
#include "kit/ui/lists/detail/ListUpdate.h"

#include <set>

namespace kit {

ListUpdate ListUpdate::between(const std::vector<int>& oldCounts, const std::vector<int>& newCounts,
    const std::vector<IndexPath>& deleted, const std::vector<IndexPath>& inserted)
{
    ListUpdate update;
    if (oldCounts.size() != newCounts.size()) {
        update.error = "the number of sections changed";
        return update;
    }
    const int sections = int(oldCounts.size());
    auto outside = [&](const IndexPath& p, const std::vector<int>& counts) {
        // The section is tested first, so counts is indexed only with a valid section.
        return p.section < 0 || p.section >= sections || p.row < 0 || p.row >= counts[std::size_t(p.section)];
    };
    // Sets make duplicate paths count once, and they keep inserted rows ascending.
    std::vector<std::set<int>> gone(oldCounts.size()), added(oldCounts.size());
    for (const IndexPath& p : deleted) {
        if (outside(p, oldCounts)) {
            update.error = "a deleted row is outside its section";
            return update;
        }
        gone[std::size_t(p.section)].insert(p.row);
    }
    for (const IndexPath& p : inserted) {
        if (outside(p, newCounts)) {
            update.error = "an inserted row is outside its section";
            return update;
        }
        added[std::size_t(p.section)].insert(p.row);
    }
    update.moved.resize(std::size_t(sections));
    update.inserted.resize(std::size_t(sections));
    for (std::size_t s = 0; s < std::size_t(sections); ++s) {
        // Each section must balance. For example, 5 old rows with deletions {1, 3} and insertion
        // {0} must give 5 - 2 + 1 = 4 new rows.
        if (newCounts[s] != oldCounts[s] - int(gone[s].size()) + int(added[s].size())) {
            update.error = "the number of rows does not match the rows inserted and deleted";
            return update;
        }
        update.inserted[s].assign(added[s].begin(), added[s].end());
        auto& map = update.moved[s];
        map.assign(std::size_t(oldCounts[s]), -1);
        int target = 0;
        // Surviving rows keep their order and skip the inserted indices. In the example above, old
        // rows 0, 2 and 4 become 1, 2 and 3.
        for (int row = 0; row < oldCounts[s]; ++row) {
            if (gone[s].count(row))
                continue;
            while (added[s].count(target))
                ++target;
            map[std::size_t(row)] = target++;
        }
    }
    return update;
}

IndexPath ListUpdate::remap(const IndexPath& old) const
{
    // The path must be valid in the old numbering, because both indices are used without range
    // checks.
    return {old.section, moved[std::size_t(old.section)][std::size_t(old.row)]};
}

} // namespace kit
