#pragma once
// The phone-number step of binding a phone to the signed-in account: titled "绑定手机号"; it pushes
// the binding code step.
#include "app/people/Login/TLPhoneStepController.h"

class TLBoundingController : public TLPhoneStepController {
public:
    void viewDidLoad() override;

protected:
    std::shared_ptr<TLRegistBController> makeCodeStep() const override;
};
