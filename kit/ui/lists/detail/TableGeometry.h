#pragma once
// Where everything of a table goes down its length (internal to kit/ui): the table's header, then
// per section a header, the rows and a footer, then the table's footer. Heights are kept per row,
// each either exact or an estimate waiting to be replaced when the row first shows.
#include "kit/ui/lists/IndexPath.h"

#include <optional>
#include <vector>

namespace kit {

class TableGeometry {
public:
    struct Row {
        double height = 0;
        bool exact = true;
    };
    struct Section {
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<Row> rows;
        // Filled by place().
        double top = 0;
        std::vector<double> rowTops;
        double bottom = 0;
    };

    std::vector<Section> sections;
    double tableHeaderHeight = 0;
    double tableFooterHeight = 0;

    // Recomputes every position after heights or rows changed.
    void place();
    double contentHeight() const { return contentHeight_; }
    double tableFooterTop() const { return tableFooterTop_; }

    bool contains(const IndexPath& path) const;
    // Top and height of a row, of a section's header and footer; a section's whole extent.
    double rowTop(const IndexPath& path) const;
    double rowHeight(const IndexPath& path) const;
    double headerTop(int section) const { return sections[std::size_t(section)].top; }
    double footerTop(int section) const;
    // The rows that overlap [minY, maxY), top to bottom.
    std::vector<IndexPath> rowsBetween(double minY, double maxY) const;
    // The row whose extent holds y, if any.
    std::optional<IndexPath> rowAt(double y) const;

private:
    double contentHeight_ = 0;
    double tableFooterTop_ = 0;
};

} // namespace kit
