#pragma once
// The SMS-code step of registration; its subclasses serve phone binding and the password reset. The
// user types the code and a password, which go with the number to the flow's path; a user in the
// answer signs in (binding then returns to the root of its stack). A 60-second countdown guards
// sending the code again; a link opens the terms. The countdown's timer ends with the screen.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/people/Login/TLCountdown.h"
#include "app/Library/NetManager/DDWriteRequest.h"

#include <memory>
#include <string>

namespace kit {
class Label;
} // namespace kit
class DDButton;
class DDTextField;

class TLRegistBController : public DDBaseViewController {
public:
    TLRegistBController();
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    const std::string& phoneNum() const { return phoneNum_; }
    void setPhoneNum(std::string phone) { phoneNum_ = std::move(phone); }
    bool isBoundPhone() const { return bindPhone_; }
    void setBindPhone(bool bind) { bindPhone_ = bind; }

    std::shared_ptr<DDTextField> vcodeField() const { return vcodeField_.lock(); }
    std::shared_ptr<DDTextField> pwdField() const { return pwdField_.lock(); }
    std::shared_ptr<DDButton> resendBtn() const { return resendBtn_.lock(); }
    std::shared_ptr<kit::Label> readLable() const { return readLable_.lock(); }
    const std::shared_ptr<DDButton>& agreementBtn() const { return agreementBtn_; }
    std::shared_ptr<DDButton> loginBtn() const { return loginBtn_.lock(); }

    // The countdown: never below 0; above 0 the send-again button is disabled and counts down, at 0
    // it reads "重新发送" and may be tapped. A negative value changes nothing.
    int seconds() const { return countdown_.seconds(); }
    void setSeconds(int seconds) { countdown_.setSeconds(seconds); }
    int maxSeconds() const { return 60; }
    // Kept for callers of the countdown's length; the length stays 60.
    void setMaxSeconds(int) {}
    // Replaces any running countdown timer with a new one-second timer.
    void beginTimer() { countdown_.begin(); }
    void timerTigger() { countdown_.tick(); }
    // The countdown's timer; it stops at 0 and when the screen goes.
    const std::shared_ptr<kit::Timer>& timer() const { return countdown_.timer(); }

    // What the variants change.
    virtual std::string btnTitle() const { return "注册"; }
    virtual std::string pwdFieldPlaceHolder() const { return "请输入密码"; }
    virtual std::string interface() const { return bindPhone_ ? "/user/sns/bindphone" : "/user/submit/reg"; }
    virtual std::string pwdParamKey() const { return "pwd"; }

    void resendAction();
    void registAction();
    // The terms page.
    void forgetPassBtnClick();

private:
    void buildForm();
    void showSeconds(int seconds);

    std::string phoneNum_;
    bool bindPhone_ = false;
    std::weak_ptr<DDTextField> vcodeField_;
    std::weak_ptr<DDTextField> pwdField_;
    std::weak_ptr<DDButton> resendBtn_;
    std::weak_ptr<kit::Label> readLable_;
    std::shared_ptr<DDButton> agreementBtn_;
    std::weak_ptr<DDButton> loginBtn_;
    TLCountdown countdown_;
    bool focused_ = false;
    DDWriteRequest submitRequest_;
    DDWriteRequest resendRequest_;
};
