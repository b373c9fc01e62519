#pragma once
// What both feed rows share: a rounded card inset 4 and 7 points from the row's edges, and in it a
// title over a two-line text on the left, a square picture of at most 58 points on the right with
// the more-pictures mark inside it, and a bar of 42 points along the bottom. Each row adds its own
// bar content and ties its text column to the bar.
#include "kit/graphics/Image.h"
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>
#include <vector>

namespace kit {
class Label;
}
class DDImageView;

class TLHomeCardCell : public kit::TableViewCell {
public:
    static constexpr double kBarHeight = 42;
    static constexpr double kPictureSide = 58;
    // The card, normal and pressed, and the colours of the title and the text under it.
    struct Look {
        kit::ImagePtr card;
        kit::ImagePtr pressedCard;
        kit::Color titleColor;
        kit::Color subtitleColor;
    };

    std::shared_ptr<kit::Label> contentLabel() const { return contentLabel_.lock(); }
    std::shared_ptr<kit::Label> subtitleLabel() const { return subtitleLabel_.lock(); }
    std::shared_ptr<DDImageView> imageBtn() const { return imageBtn_.lock(); }
    std::shared_ptr<DDImageView> moreImageIconView() const { return moreImageIconView_.lock(); }

protected:
    TLHomeCardCell(std::string reuseIdentifier, const Look& look);

    // A label on a stretched pill picture, inset 2 points top and bottom and 6 at the sides; it
    // gives way first when the bar is short of room.
    static std::shared_ptr<kit::View> pillWithLabel(
        const std::shared_ptr<kit::Label>& label, const kit::ImagePtr& pill);

    kit::View& container() const { return *container_; }
    kit::View& bar() const { return *bar_; }
    // The first thumbnail with the placeholder until it arrives; `withoutThumbnail` when there is none.
    void showThumbnail(const std::vector<std::string>& picThumbs, const kit::ImagePtr& placeholder,
        const kit::ImagePtr& withoutThumbnail);

private:
    std::shared_ptr<kit::View> container_;
    std::shared_ptr<kit::View> bar_;
    std::weak_ptr<kit::Label> contentLabel_;
    std::weak_ptr<kit::Label> subtitleLabel_;
    std::weak_ptr<DDImageView> imageBtn_;
    std::weak_ptr<DDImageView> moreImageIconView_;
};
