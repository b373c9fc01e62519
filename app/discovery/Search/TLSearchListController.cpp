/*
 * Runs the part every full result list shares: a search field holding the word in the navigation
 * bar, pull-to-refresh and load-more on the table, and request parameters built from the word and
 * an offset. Subclasses give the path, the count loaded, how a page is taken in and the paging
 * threshold. takeLoadedPage turns a subclass's page size into whether more pages are offered. A
 * new word typed in the field reloads from the first page.
 */
#include "app/discovery/Search/TLSearchListController.h"

#include "app/discovery/Search/TLSearchBar.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/BarButtonItem.h"
#include "kit/ui/controllers/NavigationController.h"

namespace {

// Asked for as "rn", kept as text like the other parameters.
constexpr const char* kPageSize = "20";

} // namespace

void TLSearchListController::setUpWithKeyword(std::string keyword)
{
    keyword_ = std::move(keyword);
    // Must follow the assignment, since the new bar's text is taken from keyword_.
    setUpSearchBar();
}

void TLSearchListController::setUpSearchBar()
{
    // shared_from_this needs the screen already held by a shared_ptr, as the subclasses'
    // make_shared gives.
    auto bar =
        TLSearchBar::searchBarWithDelegate(std::dynamic_pointer_cast<kit::SearchBarDelegate>(shared_from_this()));
    bar->setText(keyword_);
    navigationItem().setTitleView(bar);
    // Kept only weakly, so searchBar() turns empty once nothing else holds the bar.
    searchBar_ = bar;
}

void TLSearchListController::viewDidLoad()
{
    DDTableViewController::viewDidLoad();
    setUpBackItem();
    auto& table = *tableView();
    UIScrollView::dd_addPullToRefreshWithHandler(table,
        kit::bindWeak(
            this, [](TLSearchListController& self, kit::ScrollView&) { self.loadQuestionListFromPullRefresh(true); }));
    UIScrollView::dd_addLoadMoreWithHandler(
        table, kit::bindWeak(this, [](TLSearchListController& self, kit::ScrollView&) { self.loadMore(); }));
    // The first load shows the loading state, not a pull.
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
    // With no navigation stack the tap does nothing.
    if (auto stack = navigationController())
        stack->popViewController(true);
}

kit::Value TLSearchListController::parameters(std::size_t pn) const
{
    // "pn" is an offset in entries: with 20 loaded, parameters(20) asks "pn" 20 and "rn" 20.
    return {{"word", keyword_}, {"pn", std::to_string(pn)}, {"rn", kPageSize}};
}

// Loading ---------------------------------------------------------------------------------------

void TLSearchListController::loadQuestionListFromPullRefresh(bool fromPull)
{
    // Nothing is requested: any load under way is stopped, a pull's spinner ended, and paging
    // turned off so load-more cannot fire.
    if (keyword_.empty()) {
        pages_.stop();
        UIScrollView::dd_endPullToRefresh(*tableView());
        pages_.setPagingOn(false);
        return;
    }
    // A pull already shows its own spinner, so it asks for no loading state.
    pages_.loadFirstPage(
        path(), parameters(0), fromPull ? DDPagedLoader::Shows::Pull : DDPagedLoader::Shows::LoadingState);
}

void TLSearchListController::loadMore()
{
    pages_.loadNextPage(path(), parameters(loadedCount()));
}

std::optional<bool> TLSearchListController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    auto entries = takePage(payload, nextPage);
    if (!entries)
        return std::nullopt;
    // An unreadable page stays none; otherwise, with the question list's ten, a page of 20 gives
    // true, and pages of 10 or 7 give false.
    return *entries > entriesBeforePaging();
}

// Searching again -------------------------------------------------------------------------------

void TLSearchListController::searchBarSearchButtonClicked(kit::SearchBar& searchBar)
{
    std::string word = NSString::trim(searchBar.text());
    // A blank field leaves the list, the word and the field's focus as they are.
    if (word.empty())
        return;
    // The trimmed word is searched, while the field keeps the text as typed.
    keyword_ = std::move(word);
    loadQuestionListFromPullRefresh(false);
    searchBar.resignFirstResponder();
}
