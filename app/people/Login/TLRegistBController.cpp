/*
 * Builds and drives the SMS-code step. TLCodeForm supplies the code field, password field and
 * send-again button, and the terms line and submit button are laid out below the password field. A
 * countdown starts when the view loads and restarts after each successful resend, and the
 * send-again button is enabled only at 0. The submit button is enabled only while the trimmed
 * password has at least six UTF-16 units. Submitting sends the code, password and phone to the
 * flow's path, and TLSignInAnswer handles the answer.
 */
#include "app/people/Login/TLRegistBController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/discovery/DDWebViewController.h"
#include "app/people/Login/TLCodeForm.h"
#include "app/people/Login/TLSignInAnswer.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

// Counted in UTF-16 units after trimming the ends, so "  abc12 " becomes "abc12", which is 5
// units, and the submit button stays disabled.
constexpr std::size_t kShortestPassword = 6;

} // namespace

// The countdown lives inside the screen, so it may show on the screen plainly.
TLRegistBController::TLRegistBController() : countdown_([this](int seconds) { showSeconds(seconds); })
{
}

void TLRegistBController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("手机号登录");
    buildForm();
    // The countdown is set to 60 before the timer begins, so the send-again button starts out
    // disabled.
    setSeconds(maxSeconds());
    beginTimer();
    // The observer is bound weakly, so text changes after the screen is gone do nothing; it is the
    // only place that enables the submit button after buildForm disables it.
    lifetime() += pwdField()->observeText(kit::bindWeak(this, [](TLRegistBController& self, const std::string& text) {
        self.loginBtn()->setEnabled(kit::utf16::length(NSString::trim(text)) >= kShortestPassword);
    }));
}

void TLRegistBController::viewDidAppear(bool animated)
{
    DDBaseViewController::viewDidAppear(animated);
    // Typing starts in the code field the first time the screen shows.
    if (!std::exchange(focused_, true))
        vcodeField()->becomeFirstResponder();
}

void TLRegistBController::buildForm()
{
    auto& root = view();
    // The form's fields and send button are kept only as weak pointers, so their accessors return
    // null once the view tree lets them go.
    auto form = TLCodeForm::addTo(root, "发送验证码", pwdFieldPlaceHolder());
    vcodeField_ = form.codeField;
    resendBtn_ = form.sendButton;
    UIButton::dd_addTarget(*form.sendButton, kit::weakCallback(this, &TLRegistBController::resendAction));
    pwdField_ = form.passwordField;
    auto& password = form.passwordField;

    auto read = std::make_shared<kit::Label>();
    read->setFont(UIFont::customFontOfSize(15));
    read->setText("阅读并接受");
    root->addSubview(read);
    kit::makeConstraints(*read, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root).offset(10);
        make.top().equalTo(password->bottomAnchor()).offset(6);
    });
    readLable_ = read;

    agreementBtn_ = DDButton::buttonWithType(kit::ButtonType::System);
    agreementBtn_->setTitle("Tillora登录协议", kit::ControlState::Normal);
    agreementBtn_->setTitleColor(UIColor::dd_textBlueColor(), kit::ControlState::Normal);
    // Tapping the agreement title opens the terms page through forgetPassBtnClick.
    UIButton::dd_addTarget(*agreementBtn_, kit::weakCallback(this, &TLRegistBController::forgetPassBtnClick));
    root->addSubview(agreementBtn_);
    kit::makeConstraints(*agreementBtn_, [&](kit::ConstraintMaker& make) {
        // The negative offset pulls the button 8 points back over the label's trailing edge, so
        // the two titles read as one line.
        make.leading().equalTo(read->trailingAnchor()).offset(-8);
        make.centerY().equalTo(read);
    });

    auto submit = DDButton::greenBtnWithTitle(btnTitle());
    submit->setEnabled(false);
    UIButton::dd_addTarget(*submit, kit::weakCallback(this, &TLRegistBController::registAction));
    root->addSubview(submit);
    kit::makeConstraints(*submit, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root).offset(17);
        make.trailing().equalTo(root).offset(-17);
        make.top().equalTo(password->bottomAnchor()).offset(40);
    });
    loginBtn_ = submit;
}

// Countdown ------------------------------------------------------------------------------------------

void TLRegistBController::showSeconds(int seconds)
{
    // A tick can arrive after the button is gone; it then shows nothing.
    auto button = resendBtn();
    if (!button)
        return;
    // At 60 the button is disabled and reads "60秒后重新发送"; at 0 it is enabled and reads "重新发送".
    button->setEnabled(seconds == 0);
    button->setTitle(
        seconds > 0 ? kit::format("%@秒后重新发送", {std::int64_t{seconds}}) : "重新发送", kit::ControlState::Normal);
}

// Actions ------------------------------------------------------------------------------------------

void TLRegistBController::resendAction()
{
    // Only a successful send restarts the countdown at 60. On a failure the HUD tip shows and the
    // button stays as it was, enabled at 0.
    resendRequest_.send("/sms/code", kit::Value{{"phone", phoneNum_}},
        kit::bindWeak(this,
            [](TLRegistBController& self, const kit::Value&) {
                self.setSeconds(self.maxSeconds());
                self.beginTimer();
            }),
        NSError::dd_showHudTip);
}

void TLRegistBController::registAction()
{
    // Only the code is checked here, because the password length is already enforced by the submit
    // button's enabled state. An empty or all-space code shows a tip and sends nothing.
    std::string code = NSString::trim(vcodeField()->text());
    if (code.empty()) {
        kit::StatusOverlay::shared().showInfo("请填写验证码");
        return;
    }
    // The password's key comes from pwdParamKey, so subclasses can rename it without touching this
    // method.
    kit::Value parameters{
        {pwdParamKey(), NSString::trim(pwdField()->text())},
        {"code", code},
        {"phone", phoneNum_},
    };
    // The sign-in happens even if the user has gone back meanwhile; the stack pops only under this
    // screen.
    auto popToRoot = kit::bindWeak(this, [](TLRegistBController& self) {
        if (auto stack = self.navigationController())
            stack->popToRootViewController(true);
    });
    // isBoundPhone is read when the request is sent, not when the answer comes. With binding on,
    // the stack returns to its root even after a failed sign-in.
    submitRequest_.send(
        interface(), parameters,
        [bound = isBoundPhone(), popToRoot](const kit::Value& payload) {
            if (!TLSignInAnswer::finishWithAnswer(payload))
                kit::StatusOverlay::shared().showError("登录失败");
            // Binding ends on the root either way.
            if (bound)
                popToRoot();
        },
        NSError::dd_showHudTip);
}

void TLRegistBController::forgetPassBtnClick()
{
    // The terms address is the web base URL followed by the terms path.
    auto terms = DDWebViewController::initWithUrl(
        kit::format("%@/h5/user/terms?fr=ios", {DDSettings::webBaseURL()}), "Tillora用户协议");
    if (auto stack = navigationController())
        stack->pushViewController(terms, true);
}
