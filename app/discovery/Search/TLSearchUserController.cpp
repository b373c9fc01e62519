/*
 * Shows the users of a keyword search as one section whose rows are the entries of userList_, in
 * order. Each answer page reaches takePage, which maps its "data" list into users and either
 * replaces the list or adds to its end; setUserList then reloads the table. Rows are reused
 * TLSearchUserCell cells, and a tap pushes the user's card.
 */
#include "app/discovery/Search/TLSearchUserController.h"

#include "app/discovery/Search/TLSearchUserCell.h"
#include "app/Library/DDFeatureScreens.h"
#include "app/Library/Model/DDUser.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/NavigationController.h"

namespace {

constexpr const char* kUserCell = "Cell";

} // namespace

std::shared_ptr<TLSearchUserController> TLSearchUserController::initWithKeyword(std::string keyword)
{
    auto screen = std::make_shared<TLSearchUserController>();
    screen->setUpWithKeyword(std::move(keyword));
    return screen;
}

void TLSearchUserController::viewDidLoad()
{
    TLSearchListController::viewDidLoad();
    // Registered under the same identifier that cellForRowAtIndexPath dequeues, which is what
    // makes the static cast there hold.
    tableView()->registerClass(
        [] { return std::make_shared<TLSearchUserCell>(kit::TableViewCellStyle::Default, kUserCell); }, kUserCell);
}

void TLSearchUserController::setUserList(std::vector<std::shared_ptr<DDUser>> userList)
{
    userList_ = std::move(userList);
    tableView()->reloadData();
}

std::optional<std::size_t> TLSearchUserController::takePage(const kit::Value& payload, bool append)
{
    // A missing "data", or one that is no list, is an empty page.
    std::vector<std::shared_ptr<DDUser>> users;
    const auto found = payload.is_object() ? payload.find("data") : payload.end();
    if (found != payload.end() && found->is_array()) {
        // A list that does not map to users drops the whole page: nullopt is returned and
        // userList_ stays as it was.
        auto mapped = TLModel::modelsOfClass<DDUser>(*found);
        if (!mapped)
            return std::nullopt;
        users = std::move(*mapped);
    }
    const std::size_t entries = users.size();
    if (append) {
        // Appending copies the list and goes through setUserList so the table reloads. With 20
        // loaded and a page of 5, the list holds 25 and 5 is returned, the page's own count.
        auto list = userList_;
        list.insert(list.end(), users.begin(), users.end());
        setUserList(std::move(list));
    } else {
        setUserList(std::move(users));
    }
    return entries;
}

int TLSearchUserController::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(userList_.size());
}

std::shared_ptr<kit::TableViewCell> TLSearchUserController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell =
        std::static_pointer_cast<TLSearchUserCell>(table.dequeueReusableCellWithIdentifier(kUserCell, indexPath));
    cell->setItemModel(userList_.at(indexPath.row));
    return cell;
}

double TLSearchUserController::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return TLSearchUserCell::kRowHeight;
}

void TLSearchUserController::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& indexPath)
{
    table.deselectRowAtIndexPath(indexPath, true);
    auto stack = navigationController();
    auto card = DDFeatureScreens::userCardController(kit::Value(userList_.at(indexPath.row)->uid()));
    // The card factory may give no screen, and a controller outside a navigation stack has none.
    // In either case the tap only deselects.
    if (stack && card)
        stack->pushViewController(card, true);
}
