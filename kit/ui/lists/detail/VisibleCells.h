/*
 * Helpers over a map from index path to shown cell: find a cell's path by identity, fetch a cell
 * by path, and list cells or paths in the map's IndexPath key order.
 */
#pragma once
// The lookups tables and collections answer from the cells they show, kept by index path.
#include "kit/ui/lists/IndexPath.h"

#include <map>
#include <memory>
#include <vector>

namespace kit {

template <class Cell>
using VisibleCells = std::map<IndexPath, std::shared_ptr<Cell>>;

template <class Cell>
bool indexPathOfShownCell(const VisibleCells<Cell>& shown, const Cell& cell, IndexPath& found)
{
    // This is a linear scan comparing addresses, since the map is keyed by path. On a miss, found
    // is left untouched.
    for (const auto& [path, view] : shown) {
        if (view.get() == &cell) {
            found = path;
            return true;
        }
    }
    return false;
}

template <class Cell>
std::shared_ptr<Cell> shownCellAt(const VisibleCells<Cell>& shown, const IndexPath& path)
{
    auto it = shown.find(path);
    // Returns null when no cell shows at path.
    return it == shown.end() ? nullptr : it->second;
}

template <class Cell>
std::vector<std::shared_ptr<Cell>> shownCells(const VisibleCells<Cell>& shown)
{
    std::vector<std::shared_ptr<Cell>> cells;
    for (const auto& [path, cell] : shown)
        cells.push_back(cell);
    return cells;
}

template <class Cell>
std::vector<IndexPath> shownIndexPaths(const VisibleCells<Cell>& shown)
{
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : shown)
        paths.push_back(path);
    return paths;
}

} // namespace kit
