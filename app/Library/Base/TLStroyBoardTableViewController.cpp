/*
 * Base table screen that ties the back item, the status bar, the theme and the photo and location
 * helpers to one controller. loadView adds a back item unless the screen is first in its stack,
 * and viewWillAppear reapplies the bar flag each time.
 */
#include "app/Library/Base/TLStroyBoardTableViewController.h"

#include "app/Library/Base/DDBackItem.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "kit/foundation/Log.h"
#include "kit/ui/controllers/NavigationController.h"

TLStroyBoardTableViewController::TLStroyBoardTableViewController(kit::TableViewStyle style)
    : kit::TableViewController(style)
{
    setHidesBottomBarWhenPushed(true);
}

TLStroyBoardTableViewController::~TLStroyBoardTableViewController()
{
    // Drops any pending photo block, and clears the location helper, before the members go.
    photos_->clear();
    location_->clear();
    kit::log::console("dealloc");
}

void TLStroyBoardTableViewController::loadView()
{
    kit::TableViewController::loadView();
    // The first screen of a stack has nothing to go back to.
    if (!DDBackItem::isFirstOfItsStack(*this))
        addBackItem();
}

void TLStroyBoardTableViewController::addBackItem()
{
    // The callback is bound weakly to this screen.
    DDBackItem::addBackItem(*this, kit::weakCallback(this, &TLStroyBoardTableViewController::doBack));
}

void TLStroyBoardTableViewController::doBack()
{
    DDBackItem::doBack(*this);
}

void TLStroyBoardTableViewController::viewDidLoad()
{
    // Content stops at the bars rather than extending beneath them.
    setEdgesForExtendedLayout(kit::RectEdge::None);
    tableView()->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    view()->setBackgroundColor(UIColor::dd_commonBackGroundColor());
}

void TLStroyBoardTableViewController::viewWillAppear(bool animated)
{
    kit::TableViewController::viewWillAppear(animated);
    // Not animated; with no stack there is no bar to set.
    if (auto* stack = navigationController())
        stack->setNavigationBarHidden(hideNavigationBar_, false);
}

void TLStroyBoardTableViewController::showImagePickerWithAllowEdit(bool allowEdit, ImageBlock finishBlock)
{
    // The screen presents the picker itself, and it owns photos_, so the presenter outlives the
    // request, as show requires.
    photos_->show(*this, allowEdit, std::move(finishBlock));
}

void TLStroyBoardTableViewController::didSelectRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
}
