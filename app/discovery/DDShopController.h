#pragma once
// The shop: the service's "/market" page without the navigation bar. Its page closes it with the
// exact command "tillor://closeWebView"; every other message is ignored and never answered.
#include "app/discovery/DDWebViewController.h"

namespace kit {
class NavigationController;
}

class DDShopController : public DDWebViewController {
public:
    static constexpr const char* kCloseCommand = "tillor://closeWebView";

    static std::shared_ptr<DDShopController> initWithUrl(std::string url, std::string title)
    {
        return make<DDShopController>(std::move(url), std::move(title));
    }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void handelJSBridgeWithData(const kit::Value& data, CallBackBlock callBackBlock) override;

private:
    // The stack whose bar the shop hid: once popped, the shop is no longer in it.
    std::weak_ptr<kit::NavigationController> barOwner_;
};
