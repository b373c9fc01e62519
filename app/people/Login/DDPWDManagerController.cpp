/*
 * Lets the signed-in user set a new password with an SMS code sent to the bound phone. viewDidLoad
 * builds the form, offers binding when there is no bound phone, and keeps the confirm button
 * enabled only while the trimmed password is non-empty. Sending first checks the phone and
 * disables the send button, then requests a code. On success the 60-second countdown starts, and
 * its callback showSeconds writes the seconds on countingBtn_ and restores the button at 0; on
 * failure the error shows and the button is ready again. Confirming posts the phone, code and
 * password, then shows success and pops to the root of the stack.
 */
#include "app/people/Login/DDPWDManagerController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDAlertView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/people/Login/TLBoundingController.h"
#include "app/people/Login/TLCodeForm.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

// Seconds before the send button may be tapped again after a code is sent.
constexpr int kCountdownSeconds = 60;
// Used both for the form's first title and as the title restored when the countdown reaches 0.
constexpr const char* kSendTitle = "发送验证码";

// Used on both the send and confirm buttons, so their disabled state reads as grey.
void greyWhenDisabled(DDButton& button)
{
    button.setBackgroundImage(
        UIImage::dd_imageWithColor(UIColor::dd_colorWithHex(0xD8D8D8)), kit::ControlState::Disabled);
}

} // namespace

// The factory and the initial controller share the storyboard's name, so opening that storyboard
// by name gives a fresh controller.
void DDPWDManagerController::registerStoryboard()
{
    kit::Storyboard::registerFactory(
        kStoryboardName, kStoryboardName, [] { return std::make_shared<DDPWDManagerController>(); });
    kit::Storyboard::setInitialViewController(kStoryboardName, kStoryboardName);
}

// The countdown lives inside the screen, so it may show on the screen plainly.
DDPWDManagerController::DDPWDManagerController() : countdown_([this](int seconds) { showSeconds(seconds); })
{
}

// buildForm must run before the text observation, because pwdTextField() locks the weak pointer
// that buildForm sets.
void DDPWDManagerController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("管理密码");
    buildForm();
    auto user = DDUserManager::sharedInstance().user();
    if (!user || !user->hasRegistPhone())
        offerBinding();
    lifetime() +=
        pwdTextField()->observeText(kit::bindWeak(this, [](DDPWDManagerController& self, const std::string& text) {
            // Trimmed, so a password of only spaces keeps the confirm button disabled.
            self.confirmBtn()->setEnabled(!NSString::trim(text).empty());
        }));
}

void DDPWDManagerController::buildForm()
{
    auto& root = view();
    auto form = TLCodeForm::addTo(root, kSendTitle, "请输入新密码");
    // The form's views are kept only as weak pointers here.
    verifyTextField_ = form.codeField;
    verifyBtn_ = form.sendButton;
    pwdTextField_ = form.passwordField;
    greyWhenDisabled(*form.sendButton);
    UIButton::dd_addTarget(*form.sendButton, kit::weakCallback(this, &DDPWDManagerController::sendVerifyNum));

    auto confirm = DDButton::greenBtnWithTitle("确定");
    greyWhenDisabled(*confirm);
    // Disabled until the password observer in viewDidLoad sees text.
    confirm->setEnabled(false);
    UIButton::dd_addTarget(*confirm, kit::weakCallback(this, &DDPWDManagerController::confirmBtnClick));
    root->addSubview(confirm);
    kit::makeConstraints(*confirm, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root).offset(17);
        make.trailing().equalTo(root).offset(-17);
        make.top().equalTo(form.passwordField->bottomAnchor()).offset(40);
    });
    confirmBtn_ = confirm;
}

// Binding ------------------------------------------------------------------------------------------

void DDPWDManagerController::offerBinding()
{
    // Bound weakly, so an answer arriving after the screen has gone does nothing; alertView treats
    // index 1 as the binding button.
    DDAlertView::initWithTitle("", "我们发现您没有用手机号登录Tillora，请先绑定手机号",
        kit::bindWeak(this, [](DDPWDManagerController& self, int index, const std::string&) { self.alertView(index); }),
        "取消", {"去绑定"})
        ->show();
}

void DDPWDManagerController::alertView(int buttonIndex)
{
    auto stack = navigationController();
    if (!stack)
        return;
    // Any other index, cancel included, pops this screen off the stack.
    if (buttonIndex == 1)
        stack->pushViewController(std::make_shared<TLBoundingController>(), true);
    else
        stack->popViewController(true);
}

std::string DDPWDManagerController::boundPhoneOrOfferBinding()
{
    // Read at each use: binding may have given the user a phone since the screen opened.
    auto user = DDUserManager::sharedInstance().user();
    if (user && user->hasRegistPhone())
        return user->phone;
    offerBinding();
    return {};
}

// The code and its countdown ----------------------------------------------------------------------

void DDPWDManagerController::setSendReady(bool ready)
{
    if (auto button = verifyBtn()) {
        // Both are set: interaction stops taps, and enabled picks the grey disabled background.
        button->setUserInteractionEnabled(ready);
        button->setEnabled(ready);
    }
}

void DDPWDManagerController::sendVerifyNum()
{
    std::string phone = boundPhoneOrOfferBinding();
    if (phone.empty())
        return;
    // Disabled before the request, so repeated taps cannot send a second request while the first
    // is still pending.
    setSendReady(false);
    // On success the countdown runs on the send button itself.
    codeRequest_.send("/sms/code", kit::Value{{"phone", phone}},
        kit::bindWeak(
            this, [](DDPWDManagerController& self, const kit::Value&) { self.beginTimingWithBtn(self.verifyBtn()); }),
        // The refusal shows even when the screen has gone; the user may ask again at once: a failed
        // request sent nothing to wait for.
        [ready = kit::bindWeak(this, [](DDPWDManagerController& self) { self.setSendReady(true); })](
            const kit::Error& error) {
            NSError::dd_showHudTip(error);
            ready();
        });
}

void DDPWDManagerController::beginTimingWithBtn(const std::shared_ptr<DDButton>& button)
{
    // Held weakly: once the button is gone, showSeconds leaves it alone.
    countingBtn_ = button;
    countdown_.setSeconds(kCountdownSeconds);
    countdown_.begin();
}

void DDPWDManagerController::showSeconds(int seconds)
{
    auto button = countingBtn_.lock();
    if (!button)
        return;
    // At 42 the title reads "42秒"; only at 0 does the button become tappable again.
    if (seconds > 0) {
        button->setTitle(kit::format("%d秒", {std::int64_t{seconds}}), kit::ControlState::Normal);
        return;
    }
    button->setTitle(kSendTitle, kit::ControlState::Normal);
    button->setUserInteractionEnabled(true);
    button->setEnabled(true);
}

// The new password ---------------------------------------------------------------------------------

void DDPWDManagerController::confirmBtnClick()
{
    std::string phone = boundPhoneOrOfferBinding();
    if (phone.empty())
        return;
    // The code and the password are sent untrimmed, exactly as typed.
    kit::Value parameters{
        {"phone", phone},
        {"code", verifyTextField()->text()},
        {"newpwd", pwdTextField()->text()},
    };
    // The user is told the password changed even after going back meanwhile; the stack pops only
    // under this screen.
    auto popToRoot = kit::bindWeak(this, [](DDPWDManagerController& self) {
        if (auto stack = self.navigationController())
            stack->popToRootViewController(true);
    });
    // A failure only shows the error tip; the form and what was typed stay as they are.
    resetRequest_.send(
        "/user/submit/resetpwd", parameters,
        [popToRoot](const kit::Value&) {
            kit::StatusOverlay::shared().showSuccess("重置密码成功！");
            popToRoot();
        },
        NSError::dd_showHudTip);
}
