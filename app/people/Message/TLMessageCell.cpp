/*
 * Lays out a message row once, in the constructor, and fills it in each time setModel is called.
 * The normal and selected backgrounds are both cards cut by bgCardInsets, and the icon's top is
 * shifted by the card's top inset so the content starts inside the card. The message text's bottom
 * is pinned to the content view at medium priority, so the measured height of the row follows the
 * two labels.
 */
#include "app/people/Message/TLMessageCell.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/Library/Widget/TLSepLineView.h"
#include "app/people/Message/TLMessageItemModel.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

namespace {

constexpr double kIconSide = 28;
constexpr double kSide = 17;

} // namespace

TLMessageCell::TLMessageCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    setBackgroundColor(UIColor::dd_commonBackGroundColor());
    // The normal card has no tint, and the selected card uses the highlight color, so a tap tints
    // only the card.
    setBackgroundView(
        std::make_shared<kit::ImageView>(UIImage::dd_cardImageWithInsets(bgCardInsets(), 0, std::nullopt)));
    setSelectedBackgroundView(std::make_shared<kit::ImageView>(
        UIImage::dd_cardImageWithInsets(bgCardInsets(), 0, UIColor::dd_highLightColor())));
    kit::View* content = contentView();

    auto icon = DDRoundAvatarView::initWithSize({kIconSide, kIconSide});
    icon->setUserInteractionEnabled(false); // a tap selects the row
    content->addSubview(icon);
    kit::makeConstraints(*icon, [&](kit::ConstraintMaker& make) {
        make.width().height().equalTo(kIconSide);
        make.leading().equalTo(content).offset(kSide);
        // The card's top inset of 9 plus 13 puts the icon 22 points below the cell's top.
        make.top().equalTo(content).offset(bgCardInsets().top + 13);
    });

    auto line = std::make_shared<TLSepLineView>();
    content->addSubview(line);
    kit::makeConstraints(*line, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(content);
        make.top().equalTo(icon->bottomAnchor()).offset(13);
        make.height().equalTo(UIImage::dd_hairline());
    });

    auto title = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    content->addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.centerY().equalTo(icon);
        make.leading().equalTo(icon->trailingAnchor()).offset(10);
        // A less-than-or-equal trailing edge lets a short kind title hug its text, while a long
        // one stops 17 points from the edge.
        make.trailing().lessThanOrEqualTo(content).offset(-kSide);
    });

    auto questionTitle = UILabel::dd_labelWithFontSize(16, UIColor::dd_textColorA(), 1);
    content->addSubview(questionTitle);
    kit::makeConstraints(*questionTitle, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(icon);
        make.trailing().equalTo(content).offset(-kSide);
        make.top().equalTo(line->bottomAnchor()).offset(17);
    });

    auto text = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 2);
    content->addSubview(text);
    kit::makeConstraints(*text, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(icon);
        make.trailing().equalTo(content).offset(-kSide);
        make.top().equalTo(questionTitle->bottomAnchor()).offset(10);
        // At medium priority, this bottom edge gives way when the cell's height does not fit the
        // labels, instead of the constraints conflicting.
        make.bottom().equalTo(content).offset(-kSide).priorityMedium();
    });

    headerIconView_ = icon;
    titleLabel_ = title;
    questionTitleLabel_ = questionTitle;
    questionContentLabel_ = text;
}

void TLMessageCell::setModel(const std::shared_ptr<TLMessageItemModel>& model)
{
    model_ = model;
    // A null model clears every label and the icon, so a reused cell shows nothing from its
    // previous row.
    titleLabel()->setText(model ? model->typeTitle : "");
    headerIconView()->avatarBtn()->setBackgroundImage(model ? model->iconImage() : nullptr, kit::ControlState::Normal);
    questionTitleLabel()->setText(model ? model->title : "");
    questionContentLabel()->setText(model ? model->content : "");
}
