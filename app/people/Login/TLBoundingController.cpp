/*
 * Titles the binding phone step and gives the shared phone flow its binding code step to push.
 */
#include "app/people/Login/TLBoundingController.h"

#include "app/people/Login/TLAcquireVerifyController.h"

void TLBoundingController::viewDidLoad()
{
    TLPhoneStepController::viewDidLoad();
    setTitle("绑定手机号");
}

std::shared_ptr<TLRegistBController> TLBoundingController::makeCodeStep() const
{
    return std::make_shared<TLAcquireVerifyController>();
}
