#include "app/discovery/Recipe/DDMyRecipeController.h"

#include "app/discovery/Recipe/DDAddRecipeController.h"
#include "app/discovery/Recipe/DDEditRecipeController.h"
#include "app/discovery/Recipe/DDMyRecipeModel.h"
#include "app/Library/Base/DDSwipeDelete.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDButton.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

constexpr const char* kListPath = "/snippet/list";
constexpr const char* kCellIdentifier = "cell";

void showRecipeError(const kit::Error& error)
{
    kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error));
}

} // namespace

void DDMyRecipeController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setTitle("我的处方");
    auto& table = *tableView();
    table.setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
    UIScrollView::dd_addPullToRefreshWithHandler(
        table, kit::bindWeak(this, [](DDMyRecipeController& self, kit::ScrollView&) { self.loadMyRecipeList(); }));
    UIScrollView::dd_addLoadMoreWithHandler(
        table, kit::bindWeak(this, [](DDMyRecipeController& self, kit::ScrollView&) { self.loadMoreList(); }));

    auto add = DDButton::buttonWithType(kit::ButtonType::Custom);
    add->setFrame({0, 0, 30, 30});
    add->setImage(DDImages::imageNamed("mine_edit"), kit::ControlState::Normal);
    UIButton::dd_addTarget(*add, kit::bindWeak(this, [](DDMyRecipeController& self, kit::Control&) { self.addMyRecipe(); }));
    navigationItem().setRightBarButtonItems({kit::BarButtonItem::withCustomView(add)});
}

void DDMyRecipeController::viewWillAppear(bool animated)
{
    DDTableViewController::viewWillAppear(animated);
    // Every appearance, back from a form too, shows the service's list afresh.
    UIScrollView::dd_beginPullToRefresh(*tableView());
}

void DDMyRecipeController::setModel(std::shared_ptr<DDMyRecipeModel> model)
{
    model_ = std::move(model);
    if (auto table = tableView())
        table->reloadData();
}

void DDMyRecipeController::setLoadMoreEnabled(bool enabled)
{
    if (auto table = tableView())
        UIScrollView::dd_setLoadMoreEnabled(*table, enabled);
}

// Loading ---------------------------------------------------------------------------------------

void DDMyRecipeController::loadMyRecipeList()
{
    lifetime() += DDNetManager::requestWithPath<DDMyRecipeModel>(kListPath, kit::Value{{"pn", "0"}, {"rn", "20"}},
        kit::bindWeak(this,
            [](DDMyRecipeController& self, std::shared_ptr<DDMyRecipeModel> page) {
                UIScrollView::dd_endPullToRefresh(*self.tableView());
                // More than 10, not 20: the service's pages may come short.
                const bool more = page->list.size() > 10;
                self.setModel(std::move(page));
                self.setLoadMoreEnabled(more);
            }),
        kit::bindWeak(this, [](DDMyRecipeController& self, const kit::Error& error) {
            UIScrollView::dd_endPullToRefresh(*self.tableView());
            self.setLoadMoreEnabled(false);
            showRecipeError(error);
        }));
}

void DDMyRecipeController::loadMoreList()
{
    if (!model_)
        return setLoadMoreEnabled(false);
    auto model = model_;
    lifetime() += DDNetManager::requestWithPath<DDMyRecipeModel>(kListPath,
        kit::Value{{"pn", model->list.size()}, {"rn", "20"}},
        kit::bindWeak(this,
            [model](DDMyRecipeController& self, std::shared_ptr<DDMyRecipeModel> page) {
                // A refresh answered meanwhile replaced the list this page continues.
                if (model != self.model_)
                    return;
                model->list.insert(model->list.end(), page->list.begin(), page->list.end());
                self.setModel(model);
                self.setLoadMoreEnabled(!page->list.empty());
            }),
        kit::bindWeak(this, [](DDMyRecipeController& self, const kit::Error& error) {
            self.setLoadMoreEnabled(false);
            showRecipeError(error);
        }));
}

// Forms -----------------------------------------------------------------------------------------

void DDMyRecipeController::addMyRecipe()
{
    presentViewController(
        DDNavigationController::initWithRootViewController(std::make_shared<DDAddRecipeController>()), true);
}

void DDMyRecipeController::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (auto stack = navigationController())
        stack->pushViewController(DDEditRecipeController::initWithRecipeItemModel(model_->list.at(indexPath.row)), true);
}

// Rows ------------------------------------------------------------------------------------------

int DDMyRecipeController::numberOfRowsInSection(kit::TableView&, int)
{
    return model_ ? static_cast<int>(model_->list.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> DDMyRecipeController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, kCellIdentifier);
        cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
    }
    cell->textLabel()->setText(model_->list.at(indexPath.row)->content);
    return cell;
}

bool DDMyRecipeController::canEditRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return model_ && !model_->list.at(indexPath.row)->id.empty();
}

void DDMyRecipeController::commitEditingStyle(
    kit::TableView& table, kit::TableViewCellEditingStyle style, const kit::IndexPath& indexPath)
{
    if (style != kit::TableViewCellEditingStyle::Delete || !canEditRowAtIndexPath(table, indexPath))
        return;
    const auto id = model_->list.at(indexPath.row)->id;
    // The user's delete: it runs to its end, its refusal's tip and the row's return with it.
    DDSwipeDelete::deleteEntry(table, indexPath, model_, "/snippet/submit/del", kit::Value{{"id", id}}).detach();
}
