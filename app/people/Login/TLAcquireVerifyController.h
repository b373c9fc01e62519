#pragma once
// The code step of binding a phone: titled "获取验证码", the button "完成", sent to
// "/user/sns/bindphone"; after a successful sign-in its stack returns to the root.
#include "app/people/Login/TLRegistBController.h"

class TLAcquireVerifyController : public TLRegistBController {
public:
    TLAcquireVerifyController() { setBindPhone(true); }
    void viewDidLoad() override;
    std::string btnTitle() const override { return "完成"; }
};
