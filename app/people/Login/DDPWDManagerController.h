#pragma once
// The password manager, opened from settings by its storyboard's name: an SMS code to the phone
// bound to the signed-in account, then a new password; it returns to the root of its stack when
// the password is set, and leaves the user and the cookies as they were. A user without a bound
// phone is offered phone binding instead, on opening and at every later tap. The send button
// counts down 60 seconds after each code; a failed code request leaves it ready to try again.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/people/Login/TLCountdown.h"
#include "app/Library/NetManager/DDWriteRequest.h"

#include <memory>
#include <string>

class DDButton;
class DDTextField;

class DDPWDManagerController : public DDBaseViewController {
public:
    // The storyboard that holds this screen as its initial one.
    static constexpr const char* kStoryboardName = "DDPWDManagerController";
    static void registerStoryboard();

    DDPWDManagerController();
    void viewDidLoad() override;

    std::shared_ptr<DDTextField> verifyTextField() const { return verifyTextField_.lock(); }
    std::shared_ptr<DDButton> verifyBtn() const { return verifyBtn_.lock(); }
    std::shared_ptr<DDTextField> pwdTextField() const { return pwdTextField_.lock(); }
    std::shared_ptr<DDButton> confirmBtn() const { return confirmBtn_.lock(); }

    // The send button: a code to the bound phone, then the countdown.
    void sendVerifyNum();
    // Sets the new password with the code, both as typed.
    void confirmBtnClick();
    // Counts 60 seconds down on the button; at 0 it reads "发送验证码" and may be tapped again.
    void beginTimingWithBtn(const std::shared_ptr<DDButton>& button);
    // The binding offer's answer: 1 opens phone binding, any other leaves this screen.
    void alertView(int buttonIndex);
    // The running countdown; its timer ends with the screen.
    const TLCountdown& countdown() const { return countdown_; }

private:
    void buildForm();
    // The bound phone, or none after offering binding once more.
    std::string boundPhoneOrOfferBinding();
    void offerBinding();
    void showSeconds(int seconds);
    void setSendReady(bool ready);

    std::weak_ptr<DDTextField> verifyTextField_;
    std::weak_ptr<DDButton> verifyBtn_;
    std::weak_ptr<DDTextField> pwdTextField_;
    std::weak_ptr<DDButton> confirmBtn_;
    std::weak_ptr<DDButton> countingBtn_;
    TLCountdown countdown_;
    DDWriteRequest codeRequest_;
    DDWriteRequest resetRequest_;
};
