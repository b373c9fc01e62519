#pragma once
// Phone and password sign-in, titled "手机号登录". A user in the answer signs in and the whole
// sign-in stack closes; "忘记密码?" opens the forgotten-password phone step. The first time in a run
// that an 11-character number is typed with the password still empty, typing moves on to the password.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"

#include <memory>

class DDTextField;

class DDRealLoginController : public DDBaseViewController {
public:
    void viewDidLoad() override;

    std::shared_ptr<DDTextField> phoneField() const { return phoneField_.lock(); }
    std::shared_ptr<DDTextField> pwdField() const { return pwdField_.lock(); }

    void loginAction();
    void forgetAction();
    // Dismisses the presented stack.
    void loginCancel();

private:
    void buildForm();
    void phoneChanged(const std::string& text);

    std::weak_ptr<DDTextField> phoneField_;
    std::weak_ptr<DDTextField> pwdField_;
    DDWriteRequest request_;
};
