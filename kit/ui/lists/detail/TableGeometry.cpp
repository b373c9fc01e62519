/*
 * Lays out a table's parts top to bottom and answers position queries from the result. place()
 * walks sections and rows once, adding up y, and fills each section's top, rowTops and bottom,
 * plus the table footer's top and the content height. Every lookup reads these stored values, so
 * they are stale until place() runs again after heights or rows change.
 */
#include "kit/ui/lists/detail/TableGeometry.h"

#include <algorithm>

namespace kit {

void TableGeometry::place()
{
    // Example: a table header of 20, then a section with header 10, rows 30 and 40 and footer 5,
    // gives top 20, rowTops 30 and 60, and bottom 105.
    double y = tableHeaderHeight;
    for (Section& section : sections) {
        section.top = y;
        y += section.headerHeight;
        section.rowTops.resize(section.rows.size());
        for (std::size_t i = 0; i < section.rows.size(); ++i) {
            section.rowTops[i] = y;
            y += section.rows[i].height;
        }
        y += section.footerHeight;
        section.bottom = y;
    }
    tableFooterTop_ = y;
    contentHeight_ = y + tableFooterHeight;
}

bool TableGeometry::contains(const IndexPath& path) const
{
    return path.section >= 0 && std::size_t(path.section) < sections.size() && path.row >= 0 &&
        std::size_t(path.row) < sections[std::size_t(path.section)].rows.size();
}

double TableGeometry::rowTop(const IndexPath& path) const
{
    // Indexes are unchecked, so path must pass contains().
    return sections[std::size_t(path.section)].rowTops[std::size_t(path.row)];
}

double TableGeometry::rowHeight(const IndexPath& path) const
{
    return sections[std::size_t(path.section)].rows[std::size_t(path.row)].height;
}

double TableGeometry::footerTop(int section) const
{
    const Section& s = sections[std::size_t(section)];
    // No footer top is stored; it is derived from bottom.
    return s.bottom - s.footerHeight;
}

std::vector<IndexPath> TableGeometry::rowsBetween(double minY, double maxY) const
{
    std::vector<IndexPath> found;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        if (section.bottom <= minY || section.top >= maxY || section.rows.empty())
            continue;
        // The first row whose bottom lies below minY.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), minY);
        // upper_bound finds the first top above minY, and one step back is the row that may
        // straddle minY. With tops 30 and 60 and minY 45, this gives i = 0.
        std::size_t i = first == section.rowTops.begin() ? 0 : std::size_t(first - section.rowTops.begin()) - 1;
        for (; i < section.rows.size() && section.rowTops[i] < maxY; ++i) {
            // This skips zero-height rows, and a row that ends exactly at minY.
            if (section.rowTops[i] + section.rows[i].height > minY && section.rows[i].height > 0)
                found.push_back({int(s), int(i)});
        }
    }
    return found;
}

std::optional<IndexPath> TableGeometry::rowAt(double y) const
{
    // The tiny window lets rowsBetween do the search; the exact test keeps only the row holding y.
    for (const IndexPath& path : rowsBetween(y, y + 1e-9)) {
        const double top = rowTop(path);
        if (y >= top && y < top + rowHeight(path))
            return path;
    }
    return std::nullopt;
}

} // namespace kit
