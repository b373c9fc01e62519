#pragma once
// "优惠活动": a promo code sent to the service after the user confirms it, the activity of the
// start-up answer in a card that opens the activity pop-up and from there the activity's page, and
// the shop ("商城" in the bar). The confirmation shows the code trimmed; the code is sent as typed.
// One code at a time: while a confirmation is open "应用" asks nothing more, and while a code is
// on its way "应用" is off. A code sent is answered, with its tip, even after the screen has gone.
// Without a start-up answer or its token nothing is sent: a tip says so. The activity shown is
// that of the start-up answer present when the screen loaded (a newer answer is not announced).
// Main thread only.
#include "app/Library/Base/DDBaseViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"

#include <memory>
#include <string>

class DDActivityCardAlertView;
class DDActivityHeaderView;
class DDButton;
class DDTextField;
class TLAppInfoModel;
namespace kit {
class Label;
}

class DDPromotionController : public DDBaseViewController {
public:
    static constexpr const char* kSceneName = "DDPromotionController";
    static constexpr const char* kVcodePath = "/user/submit/vcode";
    static constexpr const char* kShopPath = "/market";

    void viewDidLoad() override;

    // The apply button: checks, confirms, then sends the code.
    void useAction();
    // The activity card: opens the pop-up of the start-up answer's activity.
    void showActivityCard();
    // The pop-up's link: the activity's page, and the pop-up goes.
    void goDetail();
    void goShop();
    void viewTaped();

    // The note above the field; it has no text.
    std::shared_ptr<kit::Label> noteLabel() const { return noteLabel_.lock(); }
    std::shared_ptr<DDTextField> promoCodeField() const { return promoCodeField_.lock(); }
    std::shared_ptr<DDButton> useBtn() const { return useBtn_.lock(); }
    std::shared_ptr<DDActivityCardAlertView> activityAlert() const { return activityAlert_.lock(); }
    // The "当前活动" section, shown while the start-up answer has an activity.
    std::shared_ptr<kit::View> activityView() const { return activityView_.lock(); }
    std::shared_ptr<DDActivityHeaderView> activityCard() const { return activityCard_.lock(); }

private:
    void setupActivityView();
    void showEventOf(const std::shared_ptr<TLAppInfoModel>& info);
    void submitCode(const std::string& code);

    std::weak_ptr<kit::Label> noteLabel_;
    std::weak_ptr<DDTextField> promoCodeField_;
    std::weak_ptr<DDButton> useBtn_;
    std::weak_ptr<DDActivityCardAlertView> activityAlert_;
    std::weak_ptr<kit::View> activityView_;
    std::weak_ptr<DDActivityHeaderView> activityCard_;
    bool confirming_ = false;
    DDWriteRequest vcodeRequest_;
};
