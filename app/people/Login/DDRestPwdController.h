#pragma once
// The code step of a forgotten password: titled "重置密码", the button "重置", the new password sent
// as "newpwd" to "/user/submit/resetpwd".
#include "app/people/Login/TLRegistBController.h"

class DDRestPwdController : public TLRegistBController {
public:
    void viewDidLoad() override;
    std::string btnTitle() const override { return "重置"; }
    std::string pwdFieldPlaceHolder() const override { return "请输入新密码"; }
    std::string interface() const override { return "/user/submit/resetpwd"; }
    std::string pwdParamKey() const override { return "newpwd"; }
};
