#include "app/discovery/Search/TLSearchListController.h"

#include "app/discovery/Search/TLSearchBar.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

constexpr const char* kPageSize = "20";
constexpr const char* kUnreadableAnswer = "本地数据解析错误!";

} // namespace

void TLSearchListController::setUpWithKeyword(std::string keyword)
{
    keyword_ = std::move(keyword);
    setUpSearchBar();
}

void TLSearchListController::setUpSearchBar()
{
    auto bar = TLSearchBar::searchBarWithDelegate(
        std::dynamic_pointer_cast<kit::SearchBarDelegate>(shared_from_this()));
    bar->setText(keyword_);
    navigationItem().setTitleView(bar);
    searchBar_ = bar;
}

void TLSearchListController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setUpBackItem();
    auto& table = *tableView();
    UIScrollView::dd_addPullToRefreshWithHandler(table,
        kit::bindWeak(this, [](TLSearchListController& self, kit::ScrollView&) { self.loadQuestionListFromPullRefresh(true); }));
    UIScrollView::dd_addLoadMoreWithHandler(
        table, kit::bindWeak(this, [](TLSearchListController& self, kit::ScrollView&) { self.loadMore(); }));
    loadQuestionListFromPullRefresh(false);
}

void TLSearchListController::setUpBackItem()
{
    // Only the chevron, close to the edge.
    auto back = kit::BarButtonItem::withImage(DDImages::imageNamed("backward"),
        kit::bindWeak(this, [](TLSearchListController& self, auto&&...) { self.backAction(); }));
    navigationItem().setLeftBarButtonItems(
        {kit::BarButtonItem::fixedSpace(-15), std::move(back), kit::BarButtonItem::fixedSpace(-15)});
}

void TLSearchListController::backAction()
{
    if (auto stack = navigationController())
        stack->popViewController(true);
}

kit::Value TLSearchListController::parameters(std::size_t pn) const
{
    return {{"word", keyword_}, {"pn", std::to_string(pn)}, {"rn", kPageSize}};
}

// Loading ---------------------------------------------------------------------------------------

void TLSearchListController::loadQuestionListFromPullRefresh(bool fromPull)
{
    auto& table = *tableView();
    load_.stop();
    if (keyword_.empty()) {
        UIScrollView::dd_endPullToRefresh(table);
        UIScrollView::dd_setLoadMoreEnabled(table, false);
        return;
    }
    if (!fromPull)
        showLoading(true);
    load_.startFirstPage(DDNetManager::requestWithPath(path(), parameters(0),
                             kit::bindWeak(this,
                                 [fromPull](TLSearchListController& self, const kit::Value& payload) {
                                     self.firstPageArrived(payload, fromPull);
                                 }),
                             kit::bindWeak(this,
                                 [fromPull](TLSearchListController& self, const kit::Error& error) {
                                     self.load_.ended();
                                     self.endFirstPage(fromPull);
                                     self.firstPageFailed(NSError::dd_hudTip(error));
                                 })),
        kit::bindWeak(this, [fromPull](TLSearchListController& self) { self.endFirstPage(fromPull); }));
}

void TLSearchListController::endFirstPage(bool fromPull)
{
    if (fromPull)
        UIScrollView::dd_endPullToRefresh(*tableView());
    else
        showLoading(false);
}

void TLSearchListController::firstPageArrived(const kit::Value& payload, bool fromPull)
{
    load_.ended();
    endFirstPage(fromPull);
    auto entries = takePage(payload, false);
    if (!entries)
        return firstPageFailed(kUnreadableAnswer);
    UIScrollView::dd_setLoadMoreEnabled(*tableView(), *entries > entriesBeforePaging());
}

void TLSearchListController::firstPageFailed(const std::string& tip)
{
    UIScrollView::dd_setLoadMoreEnabled(*tableView(), false);
    kit::StatusOverlay::shared().showError(tip);
}

void TLSearchListController::loadMore()
{
    // The first page on its way sets paging again when it comes.
    if (load_.loadingFirstPage())
        return;
    load_.startLaterPage(DDNetManager::requestWithPath(path(), parameters(loadedCount()),
        kit::weakCallback(this, &TLSearchListController::laterPageArrived),
        kit::bindWeak(this, [](TLSearchListController& self, const kit::Error& error) {
            self.laterPageFailed(NSError::dd_hudTip(error));
        })));
}

void TLSearchListController::laterPageArrived(const kit::Value& payload)
{
    load_.ended();
    auto entries = takePage(payload, true);
    if (!entries)
        return laterPageFailed(kUnreadableAnswer);
    UIScrollView::dd_setLoadMoreEnabled(*tableView(), *entries > entriesBeforePaging());
}

void TLSearchListController::laterPageFailed(const std::string& tip)
{
    load_.ended();
    UIScrollView::dd_setLoadMoreEnabled(*tableView(), false);
    kit::StatusOverlay::shared().showError(tip);
}

// Searching again -------------------------------------------------------------------------------

void TLSearchListController::searchBarSearchButtonClicked(kit::SearchBar& searchBar)
{
    std::string word = NSString::trim(searchBar.text());
    if (word.empty())
        return;
    keyword_ = std::move(word);
    loadQuestionListFromPullRefresh(false);
    searchBar.resignFirstResponder();
}
