/*
 * Builds the user row once: a 28-point round avatar and a one-line name, each held weakly since
 * the content view owns them. setItemModel fills both from a user and is called again when the row
 * is reused for another one. A null user gives an empty avatar URL and an empty name.
 */
#include "app/discovery/Search/TLSearchUserCell.h"

#include "app/discovery/Search/TLSearchRowParts.h"
#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "kit/ui/constraints/ConstraintMaker.h"

TLSearchUserCell::TLSearchUserCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    TLSearchRowParts::useGreySelection(*this);
    auto& content = *contentView();

    // The corners outside the circle match the row, also while it is pressed.
    auto avatar =
        DDRoundAvatarView::initWithSize({28, 28}, kit::Color{1, 1, 1, 1}, UIColor::dd_commonBackGroundColor());
    content.addSubview(avatar);
    kit::makeConstraints(*avatar, [&](kit::ConstraintMaker& make) {
        make.size().equalTo(kit::Size{28, 28});
        make.leading().equalTo(content).offset(TLSearchRowParts::kLeading);
        make.centerY().equalTo(content);
    });
    avatarView_ = avatar;

    auto name = UILabel::dd_labelWithFontSize(14, UIColor::dd_textColorB(), 1);
    content.addSubview(name);
    kit::makeConstraints(*name, [&](kit::ConstraintMaker& make) {
        // The name runs from 10 points after the avatar to 10 points before the trailing edge.
        // Only its top is pinned, so the row height comes from the list.
        make.leading().equalTo(avatar->trailingAnchor()).offset(10);
        make.top().equalTo(content).offset(15);
        make.trailing().equalTo(content).offset(-10);
    });
    nameLabel_ = name;

    TLSearchRowParts::addSeparator(content);
}

void TLSearchUserCell::setItemModel(const std::shared_ptr<DDUser>& user)
{
    itemModel_ = user;
    // A thumbnail that does not convert to a URL, or no user at all, hands the avatar view an
    // empty URL.
    const auto thumb = user ? NSString::converToURL(user->portraitThumb) : std::nullopt;
    avatarView()->setAvatarWithUrl(thumb ? thumb->string() : std::string());
    TLSearchRowParts::show(*nameLabel(), user ? user->attributeName() : std::nullopt);
}
