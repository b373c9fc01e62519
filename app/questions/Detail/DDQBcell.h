#pragma once
// The row of one answer: who answered and when, the text, its first picture, the replier's area,
// the recommended and hot tags, and the agree, disagree and follow-up counts. It sends nothing: agree
// and disagree go to its delegate, and a list that has none switches both buttons off.
#include "kit/graphics/Image.h"
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class ImageView;
class Label;
class MadeConstraint;
} // namespace kit
class DDButton;
class DDImageView;
class DDQBcell;
class DDRoundAvatarView;
class TLReplyModel;

class DDQBCellDelegate {
public:
    virtual ~DDQBCellDelegate() = default;
    virtual void qbCellDigWithReplyModel(DDQBcell&, const std::shared_ptr<TLReplyModel>&, DDButton& /*senderBtn*/) {}
    virtual void qbCellUndigWithReplyModel(DDQBcell&, const std::shared_ptr<TLReplyModel>&, DDButton& /*senderBtn*/) {}
};

class DDQBcell : public kit::TableViewCell {
public:
    static constexpr double verticalSpace = 10;

    explicit DDQBcell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    // Keeps the answer weakly and sets every element, the tags and the three gaps again.
    void setModel(const std::shared_ptr<TLReplyModel>& model);
    std::shared_ptr<TLReplyModel> model() const { return model_.lock(); }

    std::shared_ptr<DDQBCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DDQBCellDelegate> delegate) { delegate_ = std::move(delegate); }

    void digAction(DDButton& sender);
    void undigAction(DDButton& sender);

    std::shared_ptr<DDButton> digBtn() const { return digBtn_.lock(); }
    std::shared_ptr<DDButton> undigBtn() const { return undigBtn_.lock(); }
    std::shared_ptr<DDButton> reaskBtn() const { return reaskBtn_.lock(); }
    std::shared_ptr<DDRoundAvatarView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<kit::ImageView> qImageView() const { return qImageView_.lock(); }
    std::shared_ptr<DDImageView> locationIcon() const { return locationIcon_.lock(); }
    std::shared_ptr<DDImageView> tagViewA() const { return tagViewA_.lock(); }
    std::shared_ptr<DDImageView> tagViewB() const { return tagViewB_.lock(); }
    std::shared_ptr<kit::Label> contentLabel() const { return contentLabel_.lock(); }
    std::shared_ptr<kit::Label> locationLabel() const { return locationLabel_.lock(); }

    // One button of the count strip.
    static std::shared_ptr<DDButton> operactionBtn();
    // 80 x 80 points of the placeholder colour, shared by every row.
    static kit::ImagePtr placeHolderImage();

protected:
    std::shared_ptr<kit::View> makeSelectedBackground() const override;

private:
    void build();
    std::shared_ptr<kit::View> buildButtonStrip();

    std::weak_ptr<TLReplyModel> model_;
    std::weak_ptr<DDQBCellDelegate> delegate_;
    std::weak_ptr<DDRoundAvatarView> avatarView_;
    std::weak_ptr<kit::Label> nameLabel_;
    std::weak_ptr<kit::Label> timeLabel_;
    std::weak_ptr<kit::Label> contentLabel_;
    std::weak_ptr<kit::Label> locationLabel_;
    std::weak_ptr<kit::ImageView> qImageView_;
    std::weak_ptr<DDImageView> locationIcon_;
    std::weak_ptr<DDImageView> tagViewA_;
    std::weak_ptr<DDImageView> tagViewB_;
    std::weak_ptr<DDButton> digBtn_;
    std::weak_ptr<DDButton> undigBtn_;
    std::weak_ptr<DDButton> reaskBtn_;
    std::shared_ptr<kit::MadeConstraint> imageTopCs_;
    std::shared_ptr<kit::MadeConstraint> locationLabelTopCs_;
    std::shared_ptr<kit::MadeConstraint> tagViewTopCs_;
};
