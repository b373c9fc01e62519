#pragma once
// The top of a user card, laid over its cover picture: the avatar, the name with the sex icon, the
// signature, the follow state and three count circles (follows, fans, hot answers). setUser fills it;
// the buttons' and the avatar's actions are the card's. Main thread only.
#include "kit/ui/View.h"

#include <cstdint>
#include <memory>

namespace kit {
class Button;
class Label;
} // namespace kit
class DDButton;
class DDImageView;
class DDUser;

class DDUserCardCoverView : public kit::View {
public:
    // `width` is the card's: the circles stand by its centre and the signature wraps within it.
    static std::shared_ptr<DDUserCardCoverView> initWithWidth(double width);

    // None: the cover without a record.
    void setUser(const std::shared_ptr<DDUser>& user);
    // 1 male, 2 female, 0 no icon; any other code leaves the icon as it is.
    void setSex(std::uint64_t sex);

    std::shared_ptr<DDImageView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<kit::Label> nameLabel() const { return nameLabel_.lock(); }
    std::shared_ptr<DDImageView> sexIcon() const { return sexIcon_.lock(); }
    std::shared_ptr<kit::Label> signLabel() const { return signLabel_.lock(); }
    std::shared_ptr<DDButton> followBtn() const { return followBtn_.lock(); }
    std::shared_ptr<kit::Button> followNumBtn() const { return followNumBtn_.lock(); }
    std::shared_ptr<kit::Button> fansNumBtn() const { return fansNumBtn_.lock(); }
    std::shared_ptr<kit::Button> hotQuestionListBtn() const { return hotQuestionListBtn_.lock(); }

private:
    DDUserCardCoverView() = default;
    void build(double width);

    std::weak_ptr<DDImageView> avatarView_;
    std::weak_ptr<kit::Label> nameLabel_;
    std::weak_ptr<DDImageView> sexIcon_;
    std::weak_ptr<kit::Label> signLabel_;
    std::weak_ptr<DDButton> followBtn_;
    std::weak_ptr<kit::Button> followNumBtn_;
    std::weak_ptr<kit::Button> fansNumBtn_;
    std::weak_ptr<kit::Button> hotQuestionListBtn_;
};
