/*
 * Sets the phone step's title and picks the next screen: the password-reset code step when reached
 * from a forgotten password, otherwise the registration code step.
 */
#include "app/people/Login/TLRegistAController.h"

#include "app/people/Login/DDRestPwdController.h"
#include "app/people/Login/TLRegistBController.h"

void TLRegistAController::viewDidLoad()
{
    TLPhoneStepController::viewDidLoad();
    setTitle("填写手机号");
}

std::shared_ptr<TLRegistBController> TLRegistAController::makeCodeStep() const
{
    if (isFromForgetPwd_)
        return std::make_shared<DDRestPwdController>();
    return std::make_shared<TLRegistBController>();
}
