/*
 * Runs the followed-crop question feed through the base list controller's paging hooks.
 * loadQuestionListFromPull and loadMore both lead to loadCropQuestionWithLastObject. That method
 * asks pages() for the first page of "/question/interested", or for the next page when it finds a
 * cursor time. takeLoadedPage replaces or extends model_ and shows its list again. Every parsed
 * page sets canLoadMore_ and every failure clears it; scrollViewDidEndDragging reads it before
 * bringing the footer back.
 */
#include "app/discovery/Crop/DDCropQuestionController.h"

#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/questions/Model/DDMyAskModel.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/gestures/PanGestureRecognizer.h"
#include "kit/ui/lists/PullToRefreshView.h"

#include <algorithm>

namespace {

constexpr double kRefreshEndDelay = 3;

} // namespace

void DDCropQuestionController::viewDidLoad()
{
    DDBaseQuestionListController::viewDidLoad();
    setTitle("关注作物的问题");
}

void DDCropQuestionController::setModel(std::shared_ptr<DDMyAskModel> model)
{
    model_ = std::move(model);
    // A null model shows an empty list instead of keeping the old rows.
    setQuestionList(model_ ? model_->list : std::vector<std::shared_ptr<TLQuestionModel>>{});
}

const char* DDCropQuestionController::cellIdentiferWithItemTpye(std::int64_t itemType)
{
    // Only item type 1 has a cell identifier; every other type gets nullptr.
    return itemType == 1 ? "Cell" : nullptr;
}

void DDCropQuestionController::refreshAction(kit::PullToRefreshView& refreshControl)
{
    if (refreshControl.state() != kit::PullToRefreshState::Refreshing)
        return;
    // The delayed end is added to lifetime() and holds the control weakly, so it is dropped if
    // either goes away first.
    lifetime() += kit::dispatchAfter(
        kRefreshEndDelay, kit::weakCallback(&refreshControl, &kit::PullToRefreshView::endRefreshing));
}

double DDCropQuestionController::estimatedHeightForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    // The estimate and the real height come from the same base measure.
    return DDBaseQuestionListController::heightForRowAtIndexPath(table, indexPath);
}

void DDCropQuestionController::loadQuestionListFromPull(bool fromPull)
{
    // The opening only begins the pull-to-refresh on the table; no request is made on that path.
    if (fromPull)
        return loadCropQuestionWithLastObject(nullptr);
    // The opening shows the pull's header instead of the loading state.
    UIScrollView::dd_beginPullToRefresh(*tableView());
}

void DDCropQuestionController::loadMore()
{
    const auto& questions = questionList();
    // With no rows the cursor is null, so the footer then asks for the first page.
    loadCropQuestionWithLastObject(questions.empty() ? nullptr : questions.back());
}

void DDCropQuestionController::loadCropQuestionWithLastObject(const std::shared_ptr<TLQuestionModel>& lastObject)
{
    // A page size of 20, sent as a string.
    kit::Value parameters{{"rn", "20"}};
    if (lastObject) {
        // A question without its time cannot be the cursor: the last one that has it is.
        const auto& questions = questionList();
        // Searches from the end. For example, times [t1, t2, ""] make t2 the precreatetime.
        auto cursor = std::find_if(
            questions.rbegin(), questions.rend(), [](const auto& question) { return !question->createtime.empty(); });
        if (cursor != questions.rend())
            parameters["precreatetime"] = (*cursor)->createtime;
    }
    // If no question has a time, the load falls back to a first page, which replaces the rows
    // instead of appending.
    if (parameters.contains("precreatetime"))
        return pages().loadNextPage("/question/interested", parameters);
    pages().loadFirstPage("/question/interested", parameters, DDPagedLoader::Shows::Pull);
}

std::optional<bool> DDCropQuestionController::takeLoadedPage(const kit::Value& payload, bool nextPage)
{
    auto page = TLModel::modelOfClass<DDMyAskModel>(payload);
    if (!page)
        return std::nullopt;
    // Any parsed page reopens loading more, even after a failure.
    canLoadMore_ = true;
    // A first page, or a next page that arrives with no model to extend, becomes the whole model.
    if (!nextPage || !model_) {
        setModel(std::move(page));
    } else {
        auto& list = model_->list;
        list.insert(list.end(), page->list.begin(), page->list.end());
        // Setting the same model again pushes the longer list into the view.
        setModel(model_);
    }
    // An upward drag brings the footer back.
    return false;
}

bool DDCropQuestionController::loadedPageFailed(bool)
{
    // Keeps the footer from coming back until a page succeeds.
    canLoadMore_ = false;
    return false;
}

void DDCropQuestionController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool)
{
    // A negative y translation means the finger moved up during the drag.
    const bool upward = scrollView.panGestureRecognizer().translationInView(scrollView.superview()).y < 0;
    if (upward && canLoadMore_)
        UIScrollView::dd_setLoadMoreEnabled(*tableView(), true);
}
