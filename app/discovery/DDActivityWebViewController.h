#pragma once
// The page of one promoted activity, titled "活动", with a "分享" bar button that shares the
// activity itself (its link, not the address the page shows now). Its page's messages go through
// the base hook.
#include "app/Library/DDFeatureScreens.h"
#include "app/discovery/DDWebViewController.h"

#include <memory>

class DDActivityWebViewController : public DDWebViewController, public DDActivityScreen {
public:
    static std::shared_ptr<DDActivityWebViewController> initWithActivityModel(
        std::shared_ptr<TLHomeActivityModel> model);

    // Shows this activity: its address, titled "活动".
    void setActivityModel(std::shared_ptr<TLHomeActivityModel> model) override;
    void viewDidLoad() override;
    // Opens the share sheet for the activity; nothing without one.
    void share();

    const std::shared_ptr<TLHomeActivityModel>& activityModel() const { return activityModel_; }

private:
    std::shared_ptr<TLHomeActivityModel> activityModel_;
};
