#include "app/people/Friends/TLAddressFriendCell.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/people/Friends/TLContactInfo.h"
#include "kit/foundation/Value.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/constraints/LayoutConstraint.h"
#include "kit/ui/controls/Label.h"

TLAddressFriendCell::TLAddressFriendCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    auto& content = *contentView();

    auto avatar = DDRoundAvatarView::initWithSize({28, 28}, kit::Color{1, 1, 1, 1}, UIColor::dd_highLightColor());
    content.addSubview(avatar);
    kit::makeConstraints(*avatar, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(17);
        make.top().equalTo(content).offset(10);
        make.size().equalTo(kit::Size{28, 28});
    });
    avatarView_ = avatar;

    auto button = DDButton::dd_followsBtnWithHeight(25);
    content.addSubview(button);
    kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-10);
        make.centerY().equalTo(content);
    });
    // The cell is not yet held while it is made: the button finds it through its superviews.
    UIButton::dd_addTarget(*button, [](kit::Control& sender) {
        for (kit::View* view = sender.superview(); view; view = view->superview())
            if (auto* cell = dynamic_cast<TLAddressFriendCell*>(view))
                return cell->followBtnClick();
    });
    followBtn_ = button;

    auto name = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorA(), 1);
    name->setText("");
    content.addSubview(name);
    nameLabel_ = name;
    auto subTitle = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 1);
    subTitle->setText("");
    // Long texts give way, never the pill: cut, it could no longer be read or tapped. Low enough
    // that the two lines together do not outweigh it.
    for (auto* label : {name.get(), subTitle.get()})
        label->setContentCompressionResistancePriority(kit::LayoutPriorityDefaultLow, kit::LayoutAxis::Horizontal);
    content.addSubview(subTitle);
    subTitleLabel_ = subTitle;
    layOutLabels(true);

    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(UIColor::dd_separatorColor());
    content.addSubview(line);
    kit::makeConstraints(*line, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(content).offset(10).priority(999);
        make.trailing().bottom().equalTo(content);
        make.height().equalTo(UIImage::dd_hairline());
    });
}

void TLAddressFriendCell::layOutLabels(bool twoLines)
{
    // A row taken again for a record of the same kind keeps its constraints: remade, they would be
    // the same ones, taken out of the screen's solver and put back.
    if (twoLines_ == twoLines)
        return;
    twoLines_ = twoLines;
    auto avatar = avatarView_.lock();
    auto name = nameLabel_.lock();
    auto subTitle = subTitleLabel_.lock();
    auto button = followBtn_.lock();
    auto& content = *contentView();
    // A long name is cut short before the pill (which keeps clear of the letter index).
    kit::remakeConstraints(*name, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(avatar->trailingAnchor()).offset(10);
        make.trailing().lessThanOrEqualTo(button->leadingAnchor()).offset(-kTextGap);
        if (twoLines)
            make.top().equalTo(content).offset(5);
        else
            make.centerY().equalTo(avatar->centerYAnchor());
    });
    kit::remakeConstraints(*subTitle, [&](kit::ConstraintMaker& make) {
        if (twoLines) {
            make.leading().equalTo(avatar->trailingAnchor()).offset(10);
            make.trailing().lessThanOrEqualTo(button->leadingAnchor()).offset(-kTextGap);
            make.bottom().equalTo(content).offset(-5);
        } else {
            make.size().equalTo(kit::Size{0, 0});
        }
    });
}

void TLAddressFriendCell::setModel(const std::shared_ptr<TLContactInfo>& model)
{
    model_ = model;
    auto avatar = avatarView_.lock();
    avatar->setUid(kit::Value());
    if (NSString::dd_isValid(model->avatorUrl))
        avatar->setAvatarWithUrl(model->avatorUrl);
    else // only the avatar's background: a contact without a picture is not given a made-up one
        kit::setImageWithURL(*avatar->avatarBtn(), "", kit::ControlState::Normal);
    if (model->uid != 0)
        avatar->setUid(model->uid);

    nameLabel_.lock()->setText(model->name);
    const bool user = NSString::dd_isValid(model->subTitle);
    subTitleLabel_.lock()->setText(user ? "Tillora：" + model->subTitle : std::string());
    layOutLabels(user);

    auto button = followBtn_.lock();
    button->setSelected(false);
    button->setEnabled(true);
    button->setTitle(model->rel == TLContactMutual ? "相互关注" : "已关注", kit::ControlState::Disabled);
    switch (model->rel) {
    case TLContactStrangers:
    case TLContactFollowsMe:
        button->setSelected(true);
        break;
    case TLContactFollowed:
    case TLContactMutual:
        button->setEnabled(false);
        break;
    default:
        break;
    }
}

void TLAddressFriendCell::followBtnClick()
{
    auto delegate = delegate_.lock();
    if (!delegate)
        return;
    delegate->inviteFriendCell(*this, model_.lock());
}
