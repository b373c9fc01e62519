#pragma once
// "关注作物的问题": the questions the service picks for the signed-in user's followed crops, in feed
// rows; a tapped question opens its detail. The first page comes by pull-to-refresh, the next ones by
// the footer, which an upward drag brings back after every page; after a failure only a page that
// arrives again lets it come back. A refresh drops a page still on its way, and no page is asked
// while a refresh is out.
#include "app/questions/List/DDBaseQuestionListController.h"

#include <cstdint>
#include <memory>

namespace kit {
class PullToRefreshView;
}
class DDMyAskModel;
class TLQuestionModel;

class DDCropQuestionController : public DDBaseQuestionListController {
public:
    void viewDidLoad() override;

    bool canLoadMore() const { return canLoadMore_; }

    // The loaded questions; setting it shows them.
    const std::shared_ptr<DDMyAskModel>& model() const { return model_; }
    void setModel(std::shared_ptr<DDMyAskModel> model);

    // "Cell" for a question (type 1), none for any other type.
    static const char* cellIdentiferWithItemTpye(std::int64_t itemType);
    // Ends a refresh that is running 3 s later.
    void refreshAction(kit::PullToRefreshView& refreshControl);

    // Without a last question the first page, replacing the rows; with one, the page after it.
    void loadCropQuestionWithLastObject(const std::shared_ptr<TLQuestionModel>& lastObject);

    // A pull (or the opening) asks for the first page; the footer for the next.
    void loadQuestionListFromPull(bool fromPull) override;
    void loadMore() override;
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;
    bool loadedPageFailed(bool nextPage) override;

    // The row's measured height, which the row's height then reads.
    double estimatedHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

private:
    std::shared_ptr<DDMyAskModel> model_;
    bool canLoadMore_ = true;
};
