#include "app/discovery/DDActivityWebViewController.h"

#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/people/Share/TLShareView.h"

std::shared_ptr<DDActivityWebViewController> DDActivityWebViewController::initWithActivityModel(
    std::shared_ptr<TLHomeActivityModel> model)
{
    const std::string url = model ? model->url : std::string();
    auto screen = make<DDActivityWebViewController>(url, "活动");
    screen->activityModel_ = std::move(model);
    return screen;
}

void DDActivityWebViewController::viewDidLoad()
{
    DDWebViewController::viewDidLoad();
    std::weak_ptr<DDActivityWebViewController> weak =
        std::static_pointer_cast<DDActivityWebViewController>(shared_from_this());
    addRightItemWithTitle("分享", [weak] {
        if (auto self = weak.lock())
            self->share();
    });
}

void DDActivityWebViewController::share()
{
    if (!activityModel_)
        return;
    const TLHomeActivityModel& activity = *activityModel_;
    TLShareView::ShareImage image;
    if (!activity.picUrls.empty())
        image = activity.picUrls.front();
    TLShareView::initWithShareContent(activity.descriptionStr, activity.title, activity.url, image)->showInView(*view());
}
