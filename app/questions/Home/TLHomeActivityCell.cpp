/*
 * Builds the promoted-activity row on the shared card cell. The constructor passes a green look,
 * ties the description above the bar and adds the pill. setActivityModel fills the title,
 * description and thumbnail from the activity.
 */
#include "app/questions/Home/TLHomeActivityCell.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/Widget/DDImageView.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

namespace {

TLHomeCardCell::Look activityLook()
{
    // Pressing changes nothing on an activity's card.
    auto card = UIImage::dd_cardImageWithInsets({4, 7, 4, 7}, 4, std::nullopt, UIColor::dd_colorWithHex(0x95CF58));
    // The same card image serves both normal and pressed, followed by the title and subtitle
    // colours in Look's field order.
    return {card, card, UIColor::dd_colorWithHex(0x95CF58), UIColor::dd_colorWithHex(0x417505)};
}

} // namespace

TLHomeActivityCell::TLHomeActivityCell(kit::TableViewCellStyle, std::string reuseIdentifier)
    : TLHomeCardCell(std::move(reuseIdentifier), activityLook())
{
    auto& strip = bar();
    auto description = subtitleLabel();
    imageBtn()->setImage(placeHolderImage());
    // The description must end at least 10 points above the bar, so a long description cannot run
    // into it.
    kit::makeConstraints(*description,
        [&](kit::ConstraintMaker& make) { make.bottom().lessThanOrEqualTo(strip.topAnchor()).offset(-10); });

    auto word = UILabel::dd_labelWithFontSize(14, kit::Color::white(1), 1);
    word->setText("推广");
    auto pill = pillWithLabel(word, UIImage::dd_roundImageWithCornerRadios(4, UIColor::dd_colorWithHex(0x95CF58)));
    strip.addSubview(pill);
    kit::makeConstraints(*pill, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(strip).offset(10);
        make.centerY().equalTo(strip);
    });
}

kit::ImagePtr TLHomeActivityCell::placeHolderImage()
{
    static const kit::ImagePtr image = UIImage::dd_imageWithColor(UIColor::dd_placeHolderColor(), {58, 58});
    return image;
}

void TLHomeActivityCell::setActivityModel(const std::shared_ptr<TLHomeActivityModel>& model)
{
    activityModel_ = model;
    // A null activity is only stored: the labels and picture keep whatever the reused row showed
    // before.
    if (!model)
        return;
    contentLabel()->setText(model->title);
    subtitleLabel()->setText(model->descriptionStr);
    // The placeholder is used both while the thumbnail loads and when there is none, so a row
    // without pictures still shows the grey square.
    showThumbnail(model->picThumbs, placeHolderImage(), placeHolderImage());
}
