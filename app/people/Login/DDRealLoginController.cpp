/*
 * Builds the phone and password sign-in form and sends its sign-in request. buildForm lays out the
 * fields and buttons and keeps weak references to the two fields, which viewDidLoad then uses to
 * watch the phone text. phoneChanged moves the focus to the password once per run, and loginAction
 * checks both fields and posts them through request_, handing the answer to TLSignInAnswer. The
 * forgotten-password link pushes a TLRegistAController marked as coming from the forgotten
 * password.
 */
#include "app/people/Login/DDRealLoginController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/people/Login/TLRegistAController.h"
#include "app/people/Login/TLSignInAnswer.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/foundation/SharedState.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

// Exactly this many UTF-16 units in the phone field is what moves the focus to the password.
constexpr std::size_t kPhoneLength = 11;
// The fewest UTF-16 units accepted at sign-in; a shorter phone is refused before any request is
// made.
constexpr std::size_t kShortestPhone = 6;

// Once per run of the app: later screens and later edits leave the focus where the user put it.
bool& focusMovedToPassword()
{
    static bool moved = false;
    static bool& once = kit::resetting(moved);
    return once;
}

} // namespace

void DDRealLoginController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("手机号登录");
    buildForm();
    // This runs only after buildForm, because phoneField() locks a weak reference that stays empty
    // until buildForm stores the field. The subscription is kept in lifetime().
    lifetime() += phoneField()->observeText(kit::weakCallback(this, &DDRealLoginController::phoneChanged));
}

void DDRealLoginController::buildForm()
{
    auto& root = view();
    auto phone = std::make_shared<DDTextField>();
    phone->setKeyboardType(kit::KeyboardType::NumberPad);
    phone->setClearButtonMode(kit::TextFieldViewMode::Always);
    phone->setPlaceholder("请输入手机号码");
    root->addSubview(phone);
    kit::makeConstraints(*phone, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.top().equalTo(root).offset(16);
        make.height().equalTo(48);
    });
    phoneField_ = phone;

    auto password = std::make_shared<DDTextField>();
    password->setSecureTextEntry(true);
    password->setPlaceholder("请输入密码");
    root->addSubview(password);
    kit::makeConstraints(*password, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.top().equalTo(phone->bottomAnchor()).offset(8);
        // The password field takes the phone field's height, 48 points, through its anchor, so
        // changing the phone height moves both.
        make.height().equalTo(phone->heightAnchor());
    });
    pwdField_ = password;

    auto forget = DDButton::buttonWithType(kit::ButtonType::System);
    forget->setTitle("忘记密码?", kit::ControlState::Normal);
    forget->setTitleColor(UIColor::dd_textBlueColor(), kit::ControlState::Normal);
    UIButton::dd_addTarget(*forget, kit::weakCallback(this, &DDRealLoginController::forgetAction));
    root->addSubview(forget);
    kit::makeConstraints(*forget, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root).offset(10);
        make.top().equalTo(password->bottomAnchor()).offset(6);
    });

    auto login = DDButton::greenBtnWithTitle("登录");
    UIButton::dd_addTarget(*login, kit::weakCallback(this, &DDRealLoginController::loginAction));
    root->addSubview(login);
    kit::makeConstraints(*login, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root).offset(17);
        make.trailing().equalTo(root).offset(-17);
        // Forty points under the password leaves room for the forgotten-password link, which sits
        // 6 points under it.
        make.top().equalTo(password->bottomAnchor()).offset(40);
    });
}

void DDRealLoginController::phoneChanged(const std::string& text)
{
    // Typing the 11th character with an empty password moves the focus. Once it has moved,
    // deleting and retyping leaves the focus alone, and so does reaching 11 while a password is
    // already typed.
    if (focusMovedToPassword() || kit::utf16::length(text) != kPhoneLength || !pwdField()->text().empty())
        return;
    // The flag is set before the asynchronous move, so further edits before that move runs
    // schedule no second one.
    focusMovedToPassword() = true;
    // After the edit that is under way has ended.
    lifetime() += kit::dispatchAsyncMain(
        kit::bindWeak(this, [](DDRealLoginController& self) { self.pwdField()->becomeFirstResponder(); }));
}

void DDRealLoginController::loginAction()
{
    // Editing ends first, so the keyboard closes before the checks and any message.
    view()->endEditing(true);
    const std::string& phone = phoneField()->text();
    // The untrimmed phone text is measured here, but the trimmed text is what gets sent.
    if (kit::utf16::length(phone) < kShortestPhone) {
        kit::StatusOverlay::shared().showInfo("请输入正确手机号");
        return;
    }
    // The password is trimmed, so one made only of spaces counts as empty and is refused.
    std::string password = NSString::trim(pwdField()->text());
    if (password.empty()) {
        kit::StatusOverlay::shared().showInfo("请输入正确的密码");
        return;
    }
    // A second tap while a request is in flight does nothing.
    if (request_.isSending())
        return;
    // The overlay stays up until the answer arrives; an error is reported through dd_showHudTip.
    kit::StatusOverlay::shared().show();
    request_.send(
        "/user/submit/login", kit::Value{{"phone", NSString::trim(phone)}, {"pwd", password}},
        [](const kit::Value& payload) {
            // The overlay is dismissed before the answer is handled, whatever the answer holds.
            kit::StatusOverlay::shared().dismiss();
            // An answer without a user that signs in ends here, silently.
            TLSignInAnswer::finishWithAnswer(payload);
        },
        [](const kit::Error& error) { NSError::dd_showHudTip(error); });
}

void DDRealLoginController::forgetAction()
{
    // The screen is marked as coming from the forgotten password before it is pushed; outside a
    // navigation stack nothing opens.
    auto forgotten = std::make_shared<TLRegistAController>();
    forgotten->setIsFromForgetPwd(true);
    if (auto stack = navigationController())
        stack->pushViewController(forgotten, true);
}

void DDRealLoginController::loginCancel()
{
    dismissViewController(true);
}
