/*
 * Shows one activity in the base web view. setActivityModel points the page at the activity's url
 * and keeps the model. share reads that model, not the page's current address, to fill the sheet
 * with its description, title, url and first picture.
 */
#include "app/discovery/DDActivityWebViewController.h"

#include "app/Library/Model/TLHomeActivityModel.h"
#include "kit/foundation/BindWeak.h"

std::shared_ptr<DDActivityWebViewController> DDActivityWebViewController::initWithActivityModel(
    std::shared_ptr<TLHomeActivityModel> model)
{
    auto screen = std::make_shared<DDActivityWebViewController>();
    screen->setActivityModel(std::move(model));
    return screen;
}

void DDActivityWebViewController::setActivityModel(std::shared_ptr<TLHomeActivityModel> model)
{
    // A null model loads an empty address.
    setUrl(model ? model->url : std::string());
    setTitleStr("活动");
    activityModel_ = std::move(model);
}

void DDActivityWebViewController::viewDidLoad()
{
    DDWebViewController::viewDidLoad();
    addRightItemWithTitle("分享", kit::weakCallback(this, &DDActivityWebViewController::share));
}

void DDActivityWebViewController::share()
{
    if (!activityModel_)
        return;
    const TLHomeActivityModel& activity = *activityModel_;
    kit::ShareImage image;
    // Without pictures the share image stays default-constructed.
    if (!activity.picUrls.empty())
        image = activity.picUrls.front();
    DDFeatureScreens::showShareSheet(*view(), activity.descriptionStr, activity.title, activity.url, image);
}
