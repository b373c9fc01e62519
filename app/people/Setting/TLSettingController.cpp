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
    UIButton::dd_addTarget(*row, kit::weakCallback(this, &TLSettingController::confirmLogOut));
    view()->addSubview(row);
}

void TLSettingController::confirmLogOut()
{
    auto confirm = kit::bindWeak(this, [](TLSettingController& self, int, const std::string& title) {
        if (title == kLogOutTitle)
            self.logOut();
    });
    DDActionSheet::initWithTitle("确认退出", confirm, "取消", kLogOutTitle, {})->show();
}

void TLSettingController::logOut()
{
    kit::StatusOverlay::shared().show();
    auto popToRoot = kit::bindWeak(this, [](TLSettingController& self) {
        if (auto stack = self.navigationController())
            stack->popToRootViewController(true);
    });
    // Never cancelled: once asked, the sign-out completes even if the screen has gone meanwhile.
    DDNetManager::requestWithPath(
        "/user/submit/logout", kit::Value::object(),
        [popToRoot](const kit::Value& payload) {
            auto token = payload.find("token");
            if (token != payload.end() && token->is_string())
                DDCookieManager::sharedInstance().setCookieWithName("token", token->get<std::string>());
            kit::StatusOverlay::shared().dismiss();
            DDUserManager::sharedInstance().logout();
            popToRoot();
        },
        [](const kit::Error& error) { kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error)); })
        .detach();
}
