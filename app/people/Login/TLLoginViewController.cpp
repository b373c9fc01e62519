#include "app/people/Login/TLLoginViewController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/resources/DDImages.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controls/StatusOverlay.h"

void TLLoginViewController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(kit::RectEdge::All);
    view()->setBackgroundColor(kit::Color::white(1));
    auto close = kit::Button::buttonWithType(kit::ButtonType::System);
    close->setAccessibilityIdentifier("login_close");
    if (auto image = DDImages::imageNamed("login_close"))
        close->setImage(UIImage::dd_originalImage(*image), kit::ControlState::Normal);
    close->sizeToFit();
    close->setFrame({15, 20, close->frame().size.width, close->frame().size.height});
    UIButton::dd_addTarget(*close, kit::weakCallback(this, &TLLoginViewController::closeAction));
    view()->addSubview(close);
}

void TLLoginViewController::viewWillAppear(bool animated)
{
    DDBaseViewController::viewWillAppear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(true, animated);
}

void TLLoginViewController::viewWillDisappear(bool animated)
{
    DDBaseViewController::viewWillDisappear(animated);
    if (auto stack = navigationController())
        stack->setNavigationBarHidden(false, animated);
}

void TLLoginViewController::closeAction()
{
    dismissViewController(true);
}

void TLLoginViewController::onAuthResponse(const kit::WeChatAuthResponse& response)
{
    if (response.errCode != kit::WeChatSuccess)
        return;
    lifetime() += DDNetManager::requestWithPath("/user/sns/weixin", kit::Value{{"code", response.code}},
        kit::weakCallback(this, &TLLoginViewController::signedIn),
        [](const kit::Error& error) { kit::StatusOverlay::shared().showError(NSError::dd_hudTip(error)); });
}

void TLLoginViewController::signedIn(const kit::Value& payload)
{
    auto found = payload.find("userinfo");
    auto user = found == payload.end() ? nullptr : TLModel::modelOfClass<DDUser>(*found);
    if (!user) {
        kit::StatusOverlay::shared().showError("登录失败");
        return;
    }
    auto& users = DDUserManager::sharedInstance();
    users.triggerUserKovWithUser(user);
    users.callLoginFinishBLock();
}
