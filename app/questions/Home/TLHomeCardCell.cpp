/*
 * Lays out the card shared by the feed rows. The constructor builds a container inset in the
 * content view, a bordered bottom bar, a right-hand picture with a corner mark, and a title and
 * subtitle column ending left of the picture, keeping weak handles for subclasses. pillWithLabel
 * and showThumbnail are helpers the rows call to add bar content and fill the picture.
 */
#include "app/questions/Home/TLHomeCardCell.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/resources/DDImages.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

namespace {

constexpr double kCardSide = 10;
constexpr double kTop = 14;
const kit::EdgeInsets kCardInsets{4, 7, 4, 7};

std::shared_ptr<kit::View> imageViewOf(const kit::ImagePtr& image)
{
    return std::make_shared<kit::ImageView>(image);
}

} // namespace

TLHomeCardCell::TLHomeCardCell(std::string reuseIdentifier, const Look& look)
    : kit::TableViewCell(kit::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    // The look's two images become the normal and pressed backgrounds, each wrapped in a new image
    // view, so every cell has its own views.
    setBackgroundView(imageViewOf(look.card));
    setSelectedBackgroundView(imageViewOf(look.pressedCard));
    kit::View* content = contentView();

    container_ = std::make_shared<kit::View>();
    content->addSubview(container_);
    kit::makeConstraints(
        *container_, [&](kit::ConstraintMaker& make) { make.edges().equalTo(content).insets(kCardInsets); });

    bar_ = std::make_shared<kit::View>();
    container_->addSubview(bar_);
    kit::makeConstraints(*bar_, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(container_);
        // Only medium priority: when the required constraints above ask for more height than the
        // row has, this pin gives way instead of them.
        make.bottom().equalTo(container_).priorityMedium();
        make.height().equalTo(kBarHeight);
    });
    UIView::dd_addBorderWithType(*bar_, UIView::DDBorderTop);

    auto picture = std::make_shared<DDImageView>();
    picture->setContentMode(kit::ContentMode::ScaleAspectFill);
    // Just below required: a thumbnail larger than the square is cropped, not a broken layout.
    for (auto axis : {kit::LayoutAxis::Horizontal, kit::LayoutAxis::Vertical}) {
        picture->setContentHuggingPriority(999, axis);
        picture->setContentCompressionResistancePriority(999, axis);
    }
    container_->addSubview(picture);
    kit::makeConstraints(*picture, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(container_).offset(kTop);
        make.trailing().equalTo(container_).offset(-kCardSide);
        // Height is fixed at 58, while the width follows the image's own width up to 58, held
        // there by the 999 hugging and resistance set above.
        make.height().equalTo(kPictureSide);
        make.width().lessThanOrEqualTo(kPictureSide);
        // No picture, no room: the text column takes the width (above the labels' hugging).
        make.width().equalTo(0).priority(300);
        // The picture must end 14 points above the bar. With the bar on the container's bottom,
        // the container is at least 14 + 58 + 14 + 42 = 128 points tall.
        make.bottom().lessThanOrEqualTo(bar_->topAnchor()).offset(-kTop);
    });

    auto more = std::make_shared<DDImageView>(DDImages::imageNamed("home_icon_moreImage"));
    picture->addSubview(more);
    kit::makeConstraints(*more, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(picture).offset(-5);
        make.bottom().equalTo(picture).offset(-5);
    });

    auto title = UILabel::dd_labelWithFontSize(18, look.titleColor, 1);
    container_->addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(container_).offset(kCardSide);
        make.top().equalTo(container_).offset(kTop);
        // The title may end anywhere before the picture, so a short title keeps its natural width.
        make.trailing().lessThanOrEqualTo(picture->leadingAnchor()).offset(-kCardSide);
    });

    auto subtitle = UILabel::dd_labelWithFontSize(16, look.subtitleColor, 2);
    container_->addSubview(subtitle);
    kit::makeConstraints(*subtitle, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(title);
        make.top().equalTo(title->bottomAnchor()).offset(kCardSide);
        // A fixed width, so two lines wrap the same whatever the row showed before.
        make.trailing().equalTo(picture->leadingAnchor()).offset(-kCardSide);
    });

    contentLabel_ = title;
    subtitleLabel_ = subtitle;
    imageBtn_ = picture;
    moreImageIconView_ = more;
}

std::shared_ptr<kit::View> TLHomeCardCell::pillWithLabel(
    const std::shared_ptr<kit::Label>& label, const kit::ImagePtr& pill)
{
    auto background = std::make_shared<kit::ImageView>(pill);
    background->addSubview(label);
    kit::makeConstraints(*label, [&](kit::ConstraintMaker& make) {
        // The label sets the pill's size: its text height plus 2 + 2 tall, and its text width plus
        // 6 + 6 wide.
        make.edges().equalTo(background).insets({2, 6, 2, 6});
    });
    UIView::dd_contentWeaker(*background);
    return background;
}

void TLHomeCardCell::showThumbnail(
    const std::vector<std::string>& picThumbs, const kit::ImagePtr& placeholder, const kit::ImagePtr& withoutThumbnail)
{
    auto picture = imageBtn();
    // Only the first thumbnail is used; an empty list and a first entry that converToURL rejects
    // both take the no-thumbnail branch.
    const auto thumb = picThumbs.empty() ? std::nullopt : NSString::converToURL(picThumbs.front());
    if (thumb) {
        kit::setImageWithURL(*picture, thumb->string(), placeholder, kit::ImageLoadOptions::Tile);
    } else {
        // Cancelling first keeps a load started for the row's previous item from landing after
        // withoutThumbnail is set.
        kit::cancelCurrentImageLoad(*picture);
        picture->setImage(withoutThumbnail);
    }
}
