/*
 * Measures row heights by filling a kept template cell and asking the constraint layout for its
 * smallest fitting size at the table's width, and refits header and footer views the same way.
 * Template cells hang on the table itself as an associated map from reuse identifier to cell, so
 * each table has its own set and keeps it for its life. During each measurement the width is
 * pinned by a temporary constraint, which is deactivated afterwards so the cell or view is not
 * left held at that width.
 */
#include "app/Library/Category/UITableView+ZDAutoLayoutCell.h"

#include "kit/ui/constraints/ConstraintLayout.h"
#include "kit/ui/constraints/LayoutConstraint.h"
#include "kit/ui/Screen.h"

#include <map>

namespace UITableView {
namespace {

using Templates = std::map<std::string, std::shared_ptr<kit::TableViewCell>>;

// Its address is the key the templates hang on the table under.
const char templatesKey = 0;

// Pins the width to a constant with no second anchor and activates it at once; the caller must
// deactivate it.
std::shared_ptr<kit::LayoutConstraint> widthConstraint(kit::View& view, double width)
{
    auto constraint =
        kit::LayoutConstraint::make(view.widthAnchor(), kit::LayoutRelation::Equal, std::nullopt, 1, width);
    constraint->activate();
    return constraint;
}

// The view is laid out at the table's width by constraints alone, then framed by hand again.
void sizeToFit(kit::TableView& table, const std::shared_ptr<kit::View>& view, bool footer)
{
    if (!view)
        return;
    // Low horizontal compression resistance lets the content give way to the pinned width instead
    // of pushing the view wider.
    view->setContentCompressionResistancePriority(kit::LayoutPriorityDefaultLow, kit::LayoutAxis::Horizontal);
    // Constraints alone size the view while it is measured; autoresizing is switched back on below
    // so that the frame set by hand holds.
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto width = widthConstraint(*view, table.frame().size.width);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    const kit::Size size = view->frame().size;
    width->deactivate();
    view->setTranslatesAutoresizingMaskIntoConstraints(true);
    view->setFrame({0, 0, size.width, size.height});
    if (footer)
        table.setTableFooterView(view);
    else
        table.setTableHeaderView(view);
}

} // namespace

std::shared_ptr<kit::TableViewCell> zd_templateCellWithReuseIdentifier(
    kit::TableView& table, const std::string& identifier)
{
    auto templates = std::static_pointer_cast<Templates>(table.associatedObject(&templatesKey));
    if (!templates) {
        templates = std::make_shared<Templates>();
        table.setAssociatedObject(&templatesKey, templates);
    }
    const auto found = templates->find(identifier);
    if (found != templates->end())
        return found->second;
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (cell)
        templates->emplace(identifier, cell);
    return cell;
}

double zd_cellHeightWithReuseIdentifier(
    kit::TableView& table, const std::string& identifier, const std::function<void(kit::TableViewCell&)>& configuration)
{
    auto cell = zd_templateCellWithReuseIdentifier(table, identifier);
    if (!cell)
        return 0;
    const double width = table.frame().size.width;
    kit::View& content = *cell->contentView();
    // The content view starts at the table's width and default row height before configuration, so
    // the data is applied at the width it will be measured at.
    content.setBounds({0, 0, width, table.rowHeight()});
    if (configuration)
        configuration(*cell);
    auto temporary = widthConstraint(content, width);
    double height = kit::systemLayoutSizeFittingSize(content, width).height;
    temporary->deactivate();
    if (table.separatorStyle() != kit::TableViewCellSeparatorStyle::None)
        height += 1 / kit::Screen::main().scale();
    return height;
}

void dd_sizeHeaderToFit(kit::TableView& table)
{
    // With no header view this passes null, and sizeToFit then does nothing.
    sizeToFit(table, table.tableHeaderView() ? table.tableHeaderView()->shared_from_this() : nullptr, false);
}

void dd_sizeFooterToFit(kit::TableView& table)
{
    sizeToFit(table, table.tableFooterView() ? table.tableFooterView()->shared_from_this() : nullptr, true);
}

} // namespace UITableView
