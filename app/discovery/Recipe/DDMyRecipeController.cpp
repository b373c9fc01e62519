/*
 * Drives the recipe list. The DDPagedLoader fetches pages and hands each payload to
 * takeLoadedPage, whose model feeds the table's row callbacks. The first page replaces the list
 * and later pages are appended, each asked for at the count of recipes already held. A row pushes
 * the edit form with its recipe, the bar button presents the add form, and a swipe passes the row
 * to DDSwipeDelete.
 */
#include "app/discovery/Recipe/DDMyRecipeController.h"

#include "app/discovery/Recipe/DDAddRecipeController.h"
#include "app/discovery/Recipe/DDEditRecipeController.h"
#include "app/discovery/Recipe/DDMyRecipeModel.h"
#include "app/Library/Base/DDSwipeDelete.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDButton.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Label.h"

namespace {

// One path serves the first page and every later page; only the offset differs.
constexpr const char* kListPath = "/snippet/list";
constexpr const char* kCellIdentifier = "cell";

} // namespace

void DDMyRecipeController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("我的处方");
    auto& table = *tableView();
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
    // Pull-to-refresh and load-more reach the controller through weak bindings, so a gesture after
    // it has gone calls nothing.
    UIScrollView::dd_addPullToRefreshWithHandler(
        table, kit::bindWeak(this, [](DDMyRecipeController& self, kit::ScrollView&) { self.loadMyRecipeList(); }));
    UIScrollView::dd_addLoadMoreWithHandler(
        table, kit::bindWeak(this, [](DDMyRecipeController& self, kit::ScrollView&) { self.loadMoreList(); }));

    // A 30 by 30 image button, the only item on the right of the bar, opens the add form.
    auto add = DDButton::buttonWithType(kit::ButtonType::Custom);
    add->setFrame({0, 0, 30, 30});
    add->setImage(DDImages::imageNamed("mine_edit"), kit::ControlState::Normal);
    UIButton::dd_addTarget(
        *add, kit::bindWeak(this, [](DDMyRecipeController& self, kit::Control&) { self.addMyRecipe(); }));
    navigationItem().setRightBarButtonItems({kit::BarButtonItem::withCustomView(add)});
}

void DDMyRecipeController::viewWillAppear(bool animated)
{
    DDTableViewController::viewWillAppear(animated);
    // Every appearance, back from a form too, shows the service's list afresh. A pull still turning
    // has a load out from before the form's change, which may bring the list as it was: a new one
    // replaces it, and the turning pull is its.
    if (pages_.loadingFirstPage())
        loadMyRecipeList();
    else
        UIScrollView::dd_beginPullToRefresh(*tableView());
}

void DDMyRecipeController::setModel(std::shared_ptr<DDMyRecipeModel> model)
{
    model_ = std::move(model);
    // A model can be set before the table exists; then nothing is reloaded.
    if (auto table = tableView())
        table->reloadData();
}

// Loading ---------------------------------------------------------------------------------------

void DDMyRecipeController::loadMyRecipeList()
{
    // "pn" is an offset, not a page number: the first page starts at 0 and asks for 20 recipes.
    pages_.loadFirstPage(kListPath, kit::Value{{"pn", "0"}, {"rn", "20"}}, DDPagedLoader::Shows::Pull);
}

void DDMyRecipeController::loadMoreList()
{
    // With no first page there is nothing to continue from, so paging is switched off instead of
    // requesting.
    if (!model_)
        return pages_.setPagingOn(false);
    // The offset is the number of recipes held. With 23 held, pn is 23 and the next 20 are asked
    // for.
    pages_.loadNextPage(kListPath, kit::Value{{"pn", model_->list.size()}, {"rn", "20"}});
}

std::optional<bool> DDMyRecipeController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    auto page = TLModel::modelOfClass<DDMyRecipeModel>(payload);
    // A payload that does not map gives nullopt rather than an empty page.
    if (!page)
        return std::nullopt;
    if (!nextPage) {
        // More than 10, not 20: the service's pages may come short.
        const bool more = page->list.size() > 10;
        setModel(std::move(page));
        // For example, a first page of 8 recipes answers false, so no load-more follows; a first
        // page of 15 answers true.
        return more;
    }
    // Later pages are appended to the held list, which is then reloaded. More is expected as long
    // as a page brings anything, so an empty page ends paging.
    model_->list.insert(model_->list.end(), page->list.begin(), page->list.end());
    setModel(model_);
    return !page->list.empty();
}

// Forms -----------------------------------------------------------------------------------------

void DDMyRecipeController::addMyRecipe()
{
    // The add form is the root of a new navigation stack, presented animated, which it dismisses
    // itself.
    presentViewController(
        DDNavigationController::initWithRootViewController(std::make_shared<DDAddRecipeController>()), true);
}

void DDMyRecipeController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // The edit form gets the same recipe object the row shows. Without a navigation stack nothing
    // opens.
    if (auto stack = navigationController())
        stack->pushViewController(
            DDEditRecipeController::initWithRecipeItemModel(model_->list.at(indexPath.row)), true);
}

// Rows ------------------------------------------------------------------------------------------

int DDMyRecipeController::numberOfRowsInSection(kit::TableView&, int)
{
    // Until a model arrives the table has no rows.
    return model_ ? static_cast<int>(model_->list.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> DDMyRecipeController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    // A cell is only made when none can be reused, and its disclosure mark is set once, at that
    // point.
    if (!cell) {
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    }
    cell->textLabel()->setText(model_->list.at(indexPath.row)->content);
    return cell;
}

bool DDMyRecipeController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // A missing model or a recipe without an id makes the row not editable, so no swipe-delete is
    // offered.
    return model_ && !model_->list.at(indexPath.row)->id.empty();
}

void DDMyRecipeController::commitEditingStyle(
    kit::TableView& table, kit::TableViewCellEditingStyle style, const kit::IndexPath& indexPath)
{
    // Only a delete on an editable row goes on; any other style or row returns here.
    if (style != kit::TableViewCellEditingStyle::Delete || !canEditRowAtIndexPath(table, indexPath))
        return;
    // The id is read before the delete starts, while the row still sits at this index.
    const auto id = model_->list.at(indexPath.row)->id;
    // The user's delete: it runs to its end, its refusal's tip and the row's return with it.
    DDSwipeDelete::deleteEntry(table, indexPath, model_, "/snippet/submit/del", kit::Value{{"id", id}}).detach();
}
