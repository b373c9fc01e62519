/*
 * Builds the SMS-code form's fields on a given view and returns them together, so the caller can
 * wire the send button and read both fields. The code field is pinned first, the send button is
 * nested inside it, and the password field is laid out beneath it at the same height.
 */
#include "app/people/Login/TLCodeForm.h"

#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDTextField.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

namespace {

std::shared_ptr<DDTextField> formField(const std::string& placeholder)
{
    auto field = std::make_shared<DDTextField>();
    field->setPlaceholder(placeholder);
    return field;
}

} // namespace

TLCodeForm TLCodeForm::addTo(
    const std::shared_ptr<kit::View>& root, const std::string& sendTitle, const std::string& passwordPlaceholder)
{
    TLCodeForm form;
    form.codeField = formField("请输入验证码");
    auto& code = form.codeField;
    code->setKeyboardType(kit::KeyboardType::NumberPad);
    root->addSubview(code);
    kit::makeConstraints(*code, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.top().equalTo(root).offset(16);
        make.height().equalTo(48);
    });

    form.sendButton = DDButton::greenBtnWithTitle(sendTitle);
    auto& send = form.sendButton;
    send->titleLabel()->setFont(UIFont::customFontOfSize(11));
    // The button is added to the code field, not the root, so its constraints are relative to the
    // code field.
    code->addSubview(send);
    // remakeConstraints drops whatever constraints the button already carries before setting
    // these.
    kit::remakeConstraints(*send, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(code).offset(-13);
        make.centerY().equalTo(code);
        // The button is 16 points shorter than the code field: 48 gives 32, which leaves 8 points
        // above and below when centred.
        make.height().equalTo(code->heightAnchor()).offset(-16);
    });

    form.passwordField = formField(passwordPlaceholder);
    auto& password = form.passwordField;
    password->setSecureTextEntry(true);
    root->addSubview(password);
    kit::makeConstraints(*password, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.top().equalTo(code->bottomAnchor()).offset(8);
        make.height().equalTo(code->heightAnchor());
    });
    return form;
}
