#pragma once
// "关注作物的问题": the questions the service picks for the signed-in user's followed crops, in feed
// rows; a tapped question opens its detail. The first page comes by pull-to-refresh, the next ones by
// the footer, which an upward drag brings back after every page; after a failure only a page that
// arrives again lets it come back. A refresh drops a page still on its way, and no page is asked
// while a refresh is out.
#include "app/Library/Base/DDListLoad.h"
#include "app/questions/List/DDBaseQuestionListController.h"

#include <memory>

class TLQuestionModel;

class DDCropQuestionController : public DDBaseQuestionListController {
public:
    void viewDidLoad() override;

    bool canLoadMore() const { return canLoadMore_; }

    // Without a last question the first page, replacing the rows; with one, the page after it.
    void loadCropQuestionWithLastObject(const std::shared_ptr<TLQuestionModel>& lastObject);

    // A pull (or the opening) asks for the first page; the footer for the next.
    void loadQuestionListFromPull(bool fromPull) override;
    void loadMore() override;

    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;

private:
    DDListLoad load_;
    bool canLoadMore_ = true;
};
