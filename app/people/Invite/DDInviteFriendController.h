#pragma once
// "新的朋友": the signed-in user's invitations. It shows how many people the user has invited (the
// count opens their list) and the user's invitation code, and offers two ways to invite: by SMS
// through the address-book friends, or on social media through the share sheet. The texts are made
// once, when the view loads; the share values are read at the tap.
#include "app/Library/Base/DDBaseViewController.h"
#include "kit/graphics/AttributedString.h"

#include <memory>
#include <string>

namespace kit {
class Label;
}
class TLShareView;

class DDInviteFriendController : public DDBaseViewController {
public:
    // The address of the count's link.
    static constexpr const char* kInvitedLink = "mumingerlai";
    // Where the list of invited people is registered in the storyboard "Main".
    static constexpr const char* kInvitedListIdentifier = "DDInvitedUserListController";

    void viewDidLoad() override;

    void messageInviteFriends();
    // The share sheet it opened, shown in the screen's view.
    std::shared_ptr<TLShareView> socialInviteFriends();
    // Opens the invited people for the link's address; any other address does nothing.
    void linkTapped(const std::string& address);

    std::shared_ptr<kit::Label> countLabel() const { return countLabel_.lock(); }
    // The count's place in the count line, in UTF-16 units.
    kit::Range countLinkRange() const { return countLinkRange_; }

    // The share title: the code and, when the start-up answer has it, the version line; a missing
    // value is left out rather than written as a placeholder.
    static std::string shareTitle(const std::string& mycode, const std::string& version);

private:
    void setUpViews();
    void countTapped(kit::Point point);

    std::weak_ptr<kit::Label> countLabel_;
    kit::Range countLinkRange_;
};
