#pragma once
// One message as a white card: the kind's round icon with the kind's title beside it, a hairline,
// the question's title on one line and the message text on at most two. The row's height follows
// from the two texts.
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class Label;
}
class DDRoundAvatarView;
class TLMessageItemModel;

class TLMessageCell : public kit::TableViewCell {
public:
    TLMessageCell(kit::TableViewCellStyle style, std::string reuseIdentifier);

    static kit::EdgeInsets bgCardInsets() { return {9, -1, 1, -1}; }

    // Keeps the record weakly; a text the record lacks leaves its label empty.
    void setModel(const std::shared_ptr<TLMessageItemModel>& model);
    std::shared_ptr<TLMessageItemModel> model() const { return model_.lock(); }

    std::shared_ptr<DDRoundAvatarView> headerIconView() const { return headerIconView_.lock(); }
    std::shared_ptr<kit::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<kit::Label> questionTitleLabel() const { return questionTitleLabel_.lock(); }
    std::shared_ptr<kit::Label> questionContentLabel() const { return questionContentLabel_.lock(); }

private:
    std::weak_ptr<TLMessageItemModel> model_;
    std::weak_ptr<DDRoundAvatarView> headerIconView_;
    std::weak_ptr<kit::Label> titleLabel_;
    std::weak_ptr<kit::Label> questionTitleLabel_;
    std::weak_ptr<kit::Label> questionContentLabel_;
};
