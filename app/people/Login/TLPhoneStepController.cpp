/*
 * Lays out the number field and the "下一步" button and drives one pass of the phone flow. nextAction
 * validates the number, checkPhoneAndSendWithPhone optionally asks the server, confirmNumber asks
 * the user, and sendVCodeWithNumber requests the SMS and pushes the code step from makeCodeStep
 * with the number set. Each stage continues from a callback of the one before, and the check and
 * the SMS share request_.
 */
#include "app/people/Login/TLPhoneStepController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDAlertView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/people/Login/TLRegistBController.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/StatusOverlay.h"

namespace {

// The number must have exactly this many UTF-16 units after trimming.
constexpr std::size_t kPhoneLength = 11;

} // namespace

void TLPhoneStepController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    auto& root = view();
    auto field = std::make_shared<DDTextField>();
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    field->setPlaceholder("请输入手机号码");
    root->addSubview(field);
    kit::makeConstraints(*field, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.top().equalTo(root).offset(16);
        make.height().equalTo(48);
    });
    phoneField_ = field;

    auto next = DDButton::greenBtnWithTitle("下一步");
    UIButton::dd_addTarget(*next, kit::weakCallback(this, &TLPhoneStepController::nextAction));
    root->addSubview(next);
    kit::makeConstraints(*next, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root).offset(17);
        make.trailing().equalTo(root).offset(-17);
        make.top().equalTo(field->bottomAnchor()).offset(16);
    });
}

void TLPhoneStepController::nextAction()
{
    // Only the ends are trimmed, so eleven digits with a trailing space pass, while a space inside
    // the number makes it too long.
    std::string phone = NSString::trim(phoneField()->text());
    if (kit::utf16::length(phone) != kPhoneLength) {
        kit::StatusOverlay::shared().showInfo("请输入合法手机号");
        return;
    }
    checkPhoneAndSendWithPhone(
        phone, kit::bindWeak(this, [phone](TLPhoneStepController& self) { self.confirmNumber(phone); }));
}

void TLPhoneStepController::checkPhoneAndSendWithPhone(const std::string& phone, std::function<void()> successBlock)
{
    // With the check off, the flow continues at once and no request is made.
    if (!checkPhoneAvaiable_) {
        if (successBlock)
            successBlock();
        return;
    }
    // A tap while a request is in flight is ignored, with no overlay shown.
    if (request_.isSending())
        return;
    kit::StatusOverlay::shared().show();
    request_.send(
        "/user/check/phone", kit::Value{{"phone", phone}},
        [successBlock = std::move(successBlock)](const kit::Value&) {
            kit::StatusOverlay::shared().dismiss();
            if (successBlock)
                successBlock();
        },
        NSError::dd_showHudTip);
}

void TLPhoneStepController::confirmNumber(const std::string& phone)
{
    // %@ is replaced by the trimmed number.
    auto title = kit::format("我们将向您的手机\n%@发送一条验证码", {phone});
    DDAlertView::initWithTitle(title, "",
        kit::bindWeak(this,
            [phone](TLPhoneStepController& self, int, const std::string& button) {
                // Only the "确定" button sends the SMS; "取消" does nothing.
                if (button == "确定")
                    self.sendVCodeWithNumber(phone);
            }),
        "取消", {"确定"})
        ->show();
}

void TLPhoneStepController::sendVCodeWithNumber(const std::string& phone)
{
    request_.send("/sms/code", kit::Value{{"phone", phone}},
        kit::bindWeak(this,
            [phone](TLPhoneStepController& self, const kit::Value&) {
                // Each success builds a fresh code step from the subclass's makeCodeStep and gives
                // it the number before pushing. Outside a navigation stack, nothing is pushed.
                auto step = self.makeCodeStep();
                step->setPhoneNum(phone);
                if (auto stack = self.navigationController())
                    stack->pushViewController(step, true);
            }),
        NSError::dd_showHudTip);
}

void TLPhoneStepController::cancel()
{
    dismissViewController(true);
}
