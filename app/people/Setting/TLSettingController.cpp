#include "app/people/Setting/TLSettingController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDActionSheet.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

constexpr const char* kLogOutTitle = "退出登录";

} // namespace

void TLSettingController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("设置");
    auto row = kit::Button::buttonWithType(kit::ButtonType::System);
    row->setTitle(kLogOutTitle, kit::ControlState::Normal);
    row->setFrame({0, 8, view()->bounds().size.width, 44});
    std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    UIButton::dd_addTarget(*row, [weakSelf](kit::Control&) {
        if (auto self = std::static_pointer_cast<TLSettingController>(weakSelf.lock()))
            self->confirmLogOut();
    });
    view()->addSubview(row);
}

void TLSettingController::confirmLogOut()
{
    std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    auto confirm = [weakSelf](int, const std::string& title) {
        auto self = std::static_pointer_cast<TLSettingController>(weakSelf.lock());
        if (self && title == kLogOutTitle)
            self->logOut();
    };
    DDActionSheet::initWithTitle("确认退出", confirm, "取消", kLogOutTitle, {})->show();
}

void TLSettingController::logOut()
{
    kit::StatusOverlay::shared().show();
    std::weak_ptr<kit::ViewController> weakSelf = weak_from_this();
    DDNetManager::requestWithPath(
        "/user/submit/logout", kit::Value::object(),
        [weakSelf](const kit::Value& payload) {
            auto token = payload.find("token");
            if (token != payload.end() && token->is_string())
                DDCookieManager::sharedInstance().setCookieWithName("token", token->get<std::string>());
            kit::StatusOverlay::shared().dismiss();
            DDUserManager::sharedInstance().logout();
            auto self = weakSelf.lock();
            if (auto stack = self ? self->navigationController() : nullptr)
                stack->popToRootViewController(true);
        },
        [](const kit::Error& error) { kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error)); });
}
