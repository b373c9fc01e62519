#pragma once
// The 48-point row of an address-book contact: a round avatar, the name from the phone and, for a
// user of the service, "Tillora：" and the name there under it, and a pill on the right that shows
// what can be done: "邀请" a contact who is not a user, "关注" a user not yet followed, "已关注" or
// "相互关注" (disabled) one who is. The row sends nothing: it tells its delegate of taps on the pill.
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <optional>

class DDButton;
class DDRoundAvatarView;
class TLAddressFriendCell;
struct TLContactInfo;
namespace kit {
class Label;
class MadeConstraint;
} // namespace kit

class TLInviteFriendCellDelegate {
public:
    virtual ~TLInviteFriendCellDelegate() = default;
    virtual void inviteFriendCell(TLAddressFriendCell& cell, const std::shared_ptr<TLContactInfo>& model) = 0;
};

class TLAddressFriendCell : public kit::TableViewCell {
public:
    static constexpr double kHeight = 48;
    // The least room between the name (or the name in the service) and the pill.
    static constexpr double kTextGap = 8;

    TLAddressFriendCell(kit::TableViewCellStyle style, std::string reuseIdentifier);

    // Sets everything that depends on the record, so nothing of a row's earlier record stays.
    void setModel(const std::shared_ptr<TLContactInfo>& model);
    std::shared_ptr<TLContactInfo> model() const { return model_.lock(); }

    void setDelegate(std::weak_ptr<TLInviteFriendCellDelegate> delegate) { delegate_ = std::move(delegate); }

    DDRoundAvatarView* avatarView() const { return avatarView_.lock().get(); }
    kit::Label* nameLabel() const { return nameLabel_.lock().get(); }
    kit::Label* subTitleLabel() const { return subTitleLabel_.lock().get(); }
    DDButton* followBtn() const { return followBtn_.lock().get(); }

    void followBtnClick();

private:
    void layOutLabels(bool twoLines);

    std::weak_ptr<DDRoundAvatarView> avatarView_;
    std::weak_ptr<kit::Label> nameLabel_;
    std::weak_ptr<kit::Label> subTitleLabel_;
    std::weak_ptr<DDButton> followBtn_;
    std::weak_ptr<TLContactInfo> model_;
    std::weak_ptr<TLInviteFriendCellDelegate> delegate_;
    std::optional<bool> twoLines_;
};
