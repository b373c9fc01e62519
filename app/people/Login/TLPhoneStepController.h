#pragma once
// The phone-number step shared by registration, the forgotten password and phone binding: an 11
// character number, an optional availability check, the user's confirmation, then an SMS code for
// the number and the code step pushed with it. The twins differ only in title and code step.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"

#include <functional>
#include <memory>
#include <string>

class DDTextField;
class TLRegistBController;

class TLPhoneStepController : public DDBaseViewController {
public:
    void viewDidLoad() override;

    bool checkPhoneAvaiable() const { return checkPhoneAvaiable_; }
    void setCheckPhoneAvaiable(bool check) { checkPhoneAvaiable_ = check; }
    std::shared_ptr<DDTextField> phoneField() const { return phoneField_.lock(); }

    // "下一步": the trimmed number must be 11 characters; then the check, the alert and the SMS.
    void nextAction();
    // With the check on, asks "/user/check/phone" and goes on only when the number may register.
    void checkPhoneAndSendWithPhone(const std::string& phone, std::function<void()> successBlock);
    // "/sms/code" for the number, then the code step with it.
    void sendVCodeWithNumber(const std::string& phone);
    // Dismisses the presented stack.
    void cancel();

protected:
    // The code step this flow pushes after the SMS went out.
    virtual std::shared_ptr<TLRegistBController> makeCodeStep() const = 0;

private:
    void confirmNumber(const std::string& phone);

    bool checkPhoneAvaiable_ = false;
    std::weak_ptr<DDTextField> phoneField_;
    DDWriteRequest request_;
};
