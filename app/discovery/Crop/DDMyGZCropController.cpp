/*
 * Lists the current user's gzzuowu crops, reading DDUserManager on every table call. It reloads
 * whenever the manager reports a user change, through the observation held in userObservation_. So
 * the rows follow sign-in, sign-out and any picker that rewrites the list. "添加" pushes a new
 * DDFollowCropController onto the navigation stack.
 */
#include "app/discovery/Crop/DDMyGZCropController.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDCrop.h"
#include "app/Library/Model/DDUser.h"
#include "app/discovery/DDFollowCropController.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Label.h"

void DDMyGZCropController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("我关注的作物");
    tableView()->setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
    addRightItemWithTitle("添加", kit::weakCallback(this, &DDMyGZCropController::addCrop));
    // Bound weakly, so a notification that comes late does not touch a destroyed controller.
    userObservation_ = DDUserManager::sharedInstance().observeUser(kit::bindWeak(
        this, [](DDMyGZCropController& self, const std::shared_ptr<DDUser>&) { self.tableView()->reloadData(); }));
}

void DDMyGZCropController::addCrop()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<DDFollowCropController>(), true);
}

int DDMyGZCropController::numberOfRowsInSection(kit::TableView&, int)
{
    const auto& user = DDUserManager::sharedInstance().user();
    // With no user there are no rows, so cellForRowAtIndexPath is never reached without one.
    return user ? int(user->gzzuowu.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> DDMyGZCropController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    // No class is registered for "cell" here, so an empty dequeue is met by making a plain cell.
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    if (!cell)
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "cell");
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // Reads the user again. The index falls within the list as long as the record did not change
    // between the count and this call.
    cell->textLabel()->setText(DDUserManager::sharedInstance().user()->gzzuowu.at(indexPath.row)->name);
    return cell;
}
