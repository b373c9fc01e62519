/*
 * Builds a circular avatar from a full-size picture button with a cover image on top. initWithSize
 * makes the view and then calls build(), which runs on a view that already has its final size and
 * is held by a shared pointer. setAvatarWithUrl feeds the button, and setUid stores the value
 * avatarTapped needs to push a user card.
 */
#include "app/Library/Widget/DDRoundAvatarView.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/DDFeatureScreens.h"
#include "app/Library/Inline.h"
#include "app/Library/Widget/DDButton.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controllers/NavigationController.h"

std::shared_ptr<DDRoundAvatarView> DDRoundAvatarView::initWithSize(kit::Size size)
{
    return initWithSize(size, kit::Color{1, 1, 1, 1}, UIColor::dd_highLightColor());
}

std::shared_ptr<DDRoundAvatarView> DDRoundAvatarView::initWithSize(
    kit::Size size, kit::Color coverColor, kit::Color highLightColor)
{
    std::shared_ptr<DDRoundAvatarView> view(new DDRoundAvatarView(size));
    view->build(coverColor, highLightColor);
    return view;
}

DDRoundAvatarView::DDRoundAvatarView(kit::Size size) : View({0, 0, size.width, size.height})
{
}

DDRoundAvatarView::~DDRoundAvatarView() = default;

void DDRoundAvatarView::build(kit::Color coverColor, kit::Color highLightColor)
{
    // The picture button fills the whole view through edge constraints; the cover is added after
    // it, so the cover lies on top.
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    UIView::dd_contentWeaker(*button);
    addSubview(button);
    kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) { make.edges().equalTo(*this); });
    button->setBackgroundColor(UIColor::dd_placeHolderColor());
    UIButton::dd_addTarget(*button, kit::weakCallback(this, &DDRoundAvatarView::avatarTapped));
    avatarBtn_ = button;

    const kit::Size size = bounds().size;
    // Both cover images are drawn at the view's size, so the circle matches the button under it;
    // the highlighted image uses the highlight colour.
    auto cover = std::make_shared<kit::ImageView>(UIImage::dd_centerCircleImageWithSize(size, coverColor));
    cover->setHighlightedImage(UIImage::dd_centerCircleImageWithSize(size, highLightColor));
    // Taps go through to the button below.
    cover->setUserInteractionEnabled(false);
    addSubview(cover);
    UIView::dd_contentWeaker(*cover);
    kit::makeConstraints(*cover, [&](kit::ConstraintMaker& make) { make.edges().equalTo(*this); });
}

void DDRoundAvatarView::setAvatarWithUrl(const std::string& url)
{
    auto button = avatarBtn_.lock();
    if (!button)
        return;
    if (url.empty())
        button->setImage(UIImage::dd_defaultAvatar(), kit::ControlState::Normal);
    kit::setImageWithURL(
        *button, url, kit::ControlState::Normal, UIImage::dd_defaultAvatar(), kit::ImageLoadOptions::Tile);
}

void DDRoundAvatarView::setUid(const kit::Value& uid)
{
    // A null value clears the uid, so taps stop opening a card; any other value is copied as
    // given.
    uid_ = uid.is_null() ? nullptr : std::make_unique<kit::Value>(uid);
}

void DDRoundAvatarView::avatarTapped()
{
    // A tap does nothing when no user is set, when no navigation stack is current, or when no card
    // can be made.
    if (!uid_)
        return;
    auto navigation = CurrentNavigationController();
    if (!navigation)
        return;
    if (auto card = DDFeatureScreens::userCardController(*uid_))
        navigation->pushViewController(card, true);
}
