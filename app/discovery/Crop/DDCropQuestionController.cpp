#include "app/discovery/Crop/DDCropQuestionController.h"

#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/questions/Model/DDMyAskModel.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/controls/StatusOverlay.h"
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
    setQuestionList(model_ ? model_->list : std::vector<std::shared_ptr<TLQuestionModel>>{});
}

const char* DDCropQuestionController::cellIdentiferWithItemTpye(std::int64_t itemType)
{
    return itemType == 1 ? "Cell" : nullptr;
}

void DDCropQuestionController::refreshAction(kit::PullToRefreshView& refreshControl)
{
    if (refreshControl.state() != kit::PullToRefreshState::Refreshing)
        return;
    std::weak_ptr<kit::PullToRefreshView> weak =
        std::static_pointer_cast<kit::PullToRefreshView>(refreshControl.shared_from_this());
    lifetime() += kit::dispatchAfter(kRefreshEndDelay, [weak] {
        if (auto control = weak.lock())
            control->endRefreshing();
    });
}

double DDCropQuestionController::estimatedHeightForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    return DDBaseQuestionListController::heightForRowAtIndexPath(table, indexPath);
}

void DDCropQuestionController::loadQuestionListFromPull(bool fromPull)
{
    if (fromPull)
        return loadCropQuestionWithLastObject(nullptr);
    // The opening shows the pull's header instead of the loading state.
    UIScrollView::dd_beginPullToRefresh(*tableView());
}

void DDCropQuestionController::loadMore()
{
    const auto& questions = questionList();
    loadCropQuestionWithLastObject(questions.empty() ? nullptr : questions.back());
}

void DDCropQuestionController::loadCropQuestionWithLastObject(const std::shared_ptr<TLQuestionModel>& lastObject)
{
    kit::Value parameters{{"rn", "20"}};
    if (lastObject) {
        // A question without its time cannot be the cursor: the last one that has it is.
        const auto& questions = questionList();
        auto cursor = std::find_if(
            questions.rbegin(), questions.rend(), [](const auto& question) { return !question->createtime.empty(); });
        if (cursor != questions.rend())
            parameters["precreatetime"] = (*cursor)->createtime;
    }
    const bool nextPage = parameters.contains("precreatetime");
    // The rows a page would follow are about to be replaced; the refresh's answer sets the footer.
    if (nextPage && load_.loadingFirstPage())
        return;

    auto request = DDNetManager::requestWithPath<DDMyAskModel>("/question/interested", parameters,
        kit::bindWeak(this,
            [nextPage](DDCropQuestionController& self, std::shared_ptr<DDMyAskModel> page) {
                self.load_.ended();
                auto& table = *self.tableView();
                UIScrollView::dd_endPullToRefresh(table);
                UIScrollView::dd_setLoadMoreEnabled(table, false);
                self.canLoadMore_ = true;
                if (!nextPage || !self.model_)
                    return self.setModel(std::move(page));
                auto& list = self.model_->list;
                list.insert(list.end(), page->list.begin(), page->list.end());
                self.setModel(self.model_);
            }),
        kit::bindWeak(this, [](DDCropQuestionController& self, const kit::Error& error) {
            self.load_.ended();
            auto& table = *self.tableView();
            self.canLoadMore_ = false;
            UIScrollView::dd_endPullToRefresh(table);
            UIScrollView::dd_setLoadMoreEnabled(table, false);
            kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error));
        }));
    if (nextPage)
        return load_.startLaterPage(std::move(request));
    load_.startFirstPage(std::move(request), kit::bindWeak(this, [](DDCropQuestionController& self) {
        UIScrollView::dd_endPullToRefresh(*self.tableView());
    }));
}

void DDCropQuestionController::scrollViewDidEndDragging(kit::ScrollView& scrollView, bool)
{
    const bool upward = scrollView.panGestureRecognizer().translationInView(scrollView.superview()).y < 0;
    if (upward && canLoadMore_)
        UIScrollView::dd_setLoadMoreEnabled(*tableView(), true);
}
