#pragma once
// The phone-number step of registration (with the availability check on) and of the forgotten
// password (isFromForgetPwd): titled "填写手机号"; it pushes the registration or the reset code step.
#include "app/people/Login/TLPhoneStepController.h"

class TLRegistAController : public TLPhoneStepController {
public:
    void viewDidLoad() override;

    bool isFromForgetPwd() const { return isFromForgetPwd_; }
    void setIsFromForgetPwd(bool fromForgetPwd) { isFromForgetPwd_ = fromForgetPwd; }

protected:
    std::shared_ptr<TLRegistBController> makeCodeStep() const override;

private:
    bool isFromForgetPwd_ = false;
};
