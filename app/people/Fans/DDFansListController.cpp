/*
 * Runs the paged people lists. viewDidLoad registers the user cell, hooks pull-to-refresh and
 * load-more to loadListWithMore, and asks for the first page. The DDPagedLoader sends each request
 * to the kind's interface() and hands the answer to takeLoadedPage, which replaces or extends
 * userList_, reloads the table and says whether another page may follow. Subclasses change only
 * the title, the path and, for invited users, the uid.
 */
#include "app/people/Fans/DDFansListController.h"

#include "app/discovery/Search/TLSearchUserCell.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

constexpr const char* kFanCell = "Cell";
constexpr const char* kPageSize = "20";
// A page of more users than this (a full page) may have a next one.
constexpr std::size_t kUsersBeforePaging = 19;

} // namespace

std::shared_ptr<DDFansListController> DDFansListController::initWithUid(kit::Value uid)
{
    return listWithUid<DDFansListController>(std::move(uid));
}

void DDFansListController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("粉丝");
    auto& table = *tableView();
    table.registerClass(
        [] { return std::make_shared<TLSearchUserCell>(kit::TableViewCellStyle::Default, kFanCell); }, kFanCell);
    // A pull asks again for the first page without the loading state. Reaching the end asks for
    // the page after the users already loaded.
    UIScrollView::dd_addPullToRefreshWithHandler(table,
        kit::bindWeak(this, [](DDFansListController& self, kit::ScrollView&) { self.loadListWithMore(false, true); }));
    UIScrollView::dd_addLoadMoreWithHandler(table,
        kit::bindWeak(this, [](DDFansListController& self, kit::ScrollView&) { self.loadListWithMore(true, false); }));
    loadListWithMore(false, false);
}

// Loading ---------------------------------------------------------------------------------------

void DDFansListController::loadListWithMore(bool more, bool fromPull)
{
    // For a next page, "pn" is the count of users already loaded, used as an offset: with 40
    // loaded the request asks from 40 with "rn" 20. The first page sends "0".
    kit::Value parameters{
        {"uid", uid_}, {"pn", more ? kit::Value(userList_.size()) : kit::Value("0")}, {"rn", kPageSize}};
    if (more)
        return pages_.loadNextPage(interface(), parameters);
    pages_.loadFirstPage(
        interface(), parameters, fromPull ? DDPagedLoader::Shows::Pull : DDPagedLoader::Shows::LoadingState);
}

std::optional<bool> DDFansListController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    const auto found = payload.is_object() ? payload.find("list") : payload.end();
    const bool hasList = found != payload.end() && !found->is_null();
    // A missing or null "list" counts as an empty page, not as a parse failure.
    auto users = hasList ? TLModel::modelsOfClass<DDUser>(*found) : std::vector<std::shared_ptr<DDUser>>{};
    if (!users) {
        // A first page's list is gone all the same; paging still follows the answer.
        kit::StatusOverlay::shared().showError("数据解析错误!");
        if (!nextPage)
            userList_.clear();
    } else if (nextPage) {
        userList_.insert(userList_.end(), users->begin(), users->end());
    } else {
        userList_ = std::move(*users);
    }
    tableView()->reloadData();
    // Paging counts the raw list entries, not the mapped users. 20 entries give true, 19 give
    // false, and a missing or non-array list gives false.
    const std::size_t entries = hasList && found->is_array() ? found->size() : 0;
    return entries > kUsersBeforePaging;
}

// Rows ------------------------------------------------------------------------------------------

int DDFansListController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(userList_.size());
}

std::shared_ptr<kit::TableViewCell> DDFansListController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell =
        std::static_pointer_cast<TLSearchUserCell>(table.dequeueReusableCellWithIdentifier(kFanCell, indexPath));
    cell->setItemModel(userList_.at(indexPath.row));
    return cell;
}

double DDFansListController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return TLSearchUserCell::kRowHeight;
}

void DDFansListController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    // Outside a navigation stack the tap only deselects.
    if (auto stack = navigationController())
        stack->pushViewController(
            DDNormalUserCardController::initWithUid(kit::Value(userList_.at(indexPath.row)->uid())), true);
}

// The other kinds -------------------------------------------------------------------------------

void DDFollowListController::viewDidLoad()
{
    DDFansListController::viewDidLoad();
    setTitle("关注的人");
}

void DDInvitedUserListController::viewDidLoad()
{
    // The uid must be set before the base viewDidLoad, which sends the first request with it. With
    // no signed-in user it is 0.
    const auto& user = DDUserManager::sharedInstance().user();
    setUid(user ? user->uid() : 0);
    DDFansListController::viewDidLoad();
    setTitle("慕名而来");
}
