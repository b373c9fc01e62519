/*
 * Builds the screen's table when the view loads and answers it with an empty list until a subclass
 * overrides the data source methods. The table starts answering to this screen only on a later
 * turn of the main loop, through a dispatch held by the screen's lifetime.
 */
#include "app/Library/Base/DDTableViewController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/constraints/ConstraintMaker.h"

void DDTableViewController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    tableControllerCommonInit();
}

void DDTableViewController::tableControllerCommonInit()
{
    auto& root = view();
    // Sized to the root's bounds at creation; the constraints below keep it filling the view
    // afterwards.
    tableView_ = std::make_shared<kit::TableView>(root->bounds(), kit::TableViewStyle::Plain);
    root->addSubview(tableView_);
    tableView_->setBackgroundColor(kit::Color{0, 0, 0, 0});
    tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    tableView_->setSeparatorColor(UIColor::dd_separatorColor());
    kit::makeConstraints(*tableView_, [&](kit::ConstraintMaker& make) { make.edges().equalTo(root); });
    // No empty rows drawn below the last one.
    tableView_->setTableFooterView(std::make_shared<kit::View>());

    // The deferral lets a subclass's viewDidLoad, which runs after this base call, register its
    // cells first; bindWeak skips the work if the screen is gone.
    lifetime() += kit::dispatchAsyncMain(kit::bindWeak(this, [](DDTableViewController& self) {
        self.tableView_->setDataSourceAndDelegate(self);
        self.tableView_->reloadData();
    }));
}

int DDTableViewController::numberOfRowsInSection(kit::TableView&, int)
{
    return 0;
}

std::shared_ptr<kit::TableViewCell> DDTableViewController::cellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    return tableView.dequeueReusableCellWithIdentifier("Cell", indexPath);
}

double DDTableViewController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 44;
}
