#pragma once
// Row heights from template cells: an off-screen cell per reuse identifier, filled with a row's
// data and measured by the constraint layout at the table's width. Also fits the table's header
// and footer views to their content. Heights are not kept here; lists keep them in their rows.
#include "kit/ui/lists/TableView.h"

#include <functional>
#include <memory>
#include <string>

namespace UITableView {

// The table's template cell for the identifier, taken once from its reuse queue and kept for the
// table's life; none while the table has no cell for the identifier (then asked again next time).
std::shared_ptr<kit::TableViewCell> zd_templateCellWithReuseIdentifier(
    kit::TableView& table, const std::string& identifier);

// The smallest height of the template cell, filled by the configuration (absent: measured as it
// is), at the width of the table's frame; one hairline more when the table draws separators.
// 0 when the table has no cell for the identifier.
double zd_cellHeightWithReuseIdentifier(kit::TableView& table, const std::string& identifier,
    const std::function<void(kit::TableViewCell&)>& configuration);

// The height a record keeps in its `cellHeight`, measured as above when it is missing or was
// measured at another width (its `cellWidth`): a feed laid out on one screen may show on another.
template <class Record>
double zd_keptCellHeight(kit::TableView& table, Record& record, const std::string& identifier,
    const std::function<void(kit::TableViewCell&)>& configuration)
{
    const double width = table.frame().width();
    if (record.cellHeight <= 0 || record.cellWidth != width) {
        record.cellHeight = zd_cellHeightWithReuseIdentifier(table, identifier, configuration);
        record.cellWidth = width;
    }
    return record.cellHeight;
}

// Resizes the table's header (footer) view to its content at the table's width and sets it again,
// so the table makes room for its new height.
void dd_sizeHeaderToFit(kit::TableView& table);
void dd_sizeFooterToFit(kit::TableView& table);

} // namespace UITableView
