#pragma once
// The head of question detail: the question as a title, the asker's avatar and the date, the
// details, the grid of its pictures, the place, the crop and, in a grey bar at the foot, the number of answers. Details
// and crop take room only when the question has them.
#include "kit/ui/View.h"

#include <memory>

namespace kit {
class Label;
class MadeConstraint;
} // namespace kit
class DDRoundAvatarView;
class FRImageBoxView;
class TLQuestionModel;

class DDQBHeaderView : public kit::View {
public:
    static constexpr double verticalSpace = 10;

    static std::shared_ptr<DDQBHeaderView> initWithFrame(const kit::Rect& frame);

    // Keeps the question weakly and sets every element and gap again.
    void setQuestionModel(const std::shared_ptr<TLQuestionModel>& model);
    std::shared_ptr<TLQuestionModel> questionModel() const { return questionModel_.lock(); }

    std::shared_ptr<kit::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<kit::Label> timeLabel() const { return timeLabel_.lock(); }
    std::shared_ptr<kit::Label> contentLabel() const { return contentLabel_.lock(); }
    std::shared_ptr<kit::Label> locationLabel() const { return locationLabel_.lock(); }
    std::shared_ptr<kit::Label> flagCropLabel() const { return flagCropLabel_.lock(); }
    std::shared_ptr<kit::Label> cropNameLabel() const { return cropNameLabel_.lock(); }
    std::shared_ptr<kit::Label> replyCountLabel() const { return replyCountLabel_.lock(); }
    std::shared_ptr<DDRoundAvatarView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<FRImageBoxView> imageBoxView() const { return imageBoxView_.lock(); }

private:
    explicit DDQBHeaderView(const kit::Rect& frame);
    void build();

    std::weak_ptr<TLQuestionModel> questionModel_;
    std::weak_ptr<kit::Label> titleLabel_;
    std::weak_ptr<kit::Label> timeLabel_;
    std::weak_ptr<kit::Label> contentLabel_;
    std::weak_ptr<kit::Label> locationLabel_;
    std::weak_ptr<kit::Label> flagCropLabel_;
    std::weak_ptr<kit::Label> cropNameLabel_;
    std::weak_ptr<kit::Label> replyCountLabel_;
    std::weak_ptr<DDRoundAvatarView> avatarView_;
    std::weak_ptr<FRImageBoxView> imageBoxView_;
    std::shared_ptr<kit::MadeConstraint> contentTopCs_;
    std::shared_ptr<kit::MadeConstraint> imageBoxTopCs_;
    std::shared_ptr<kit::MadeConstraint> cropNameTopCs_;
};
