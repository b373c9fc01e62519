#pragma once
// The card of any user, opened by the user's id: every avatar and people row leads here. It loads
// the record ("/user/expertinfo"), follows and unfollows the user through the sign-in gate, and
// opens the user's answers and questions by the id it was given, loaded or not. A card without an
// id sends nothing: it says the user cannot be found and stays empty.
#include "app/Library/DDFeatureScreens.h"
#include "app/Library/NetManager/DDWriteRequest.h"
#include "app/people/UserCard/DDUserCardController.h"
#include "kit/foundation/ValueFwd.h"

#include <functional>
#include <memory>

class DDNormalUserCardController : public DDUserCardController, public DDUserCardScreen {
public:
    // The id as the caller holds it (a number or a decimal text, or none), kept unchanged.
    static std::shared_ptr<DDNormalUserCardController> initWithUid(const kit::Value& uid);
    DDNormalUserCardController();
    ~DDNormalUserCardController() override;

    const kit::Value& uid() const { return *uid_; }
    void setUid(const kit::Value& uid) override;

    void viewDidLoad() override;

    void loadUserinfo();
    // Follows the user shown, or unfollows one already followed.
    void followAction();
    void answerListAction();
    void askListAction();

private:
    bool hasUid() const;
    void userinfoArrived(const kit::Value& payload);
    // The follow or unfollow of `shown` as the gate runs it with the user then signed in.
    std::function<void(const std::shared_ptr<DDUser>&)> followSender(const std::shared_ptr<DDUser>& shown);
    void followDone(bool followed);

    std::unique_ptr<kit::Value> uid_;
    DDWriteRequest follow_;
};
