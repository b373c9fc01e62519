/*
 * Builds the cover's subviews once and refills them from a user record on each setUser call; all
 * of them are laid out by constraints against the width given at creation. initWithWidth runs
 * build, which keeps every filled subview in a weak field, so setUser and setSex skip any that has
 * gone. A missing record is drawn as a default-constructed one. The sex code is routed through
 * setSex. The follow picture and its accessibility label come from the record's followed and
 * isFans flags together.
 */
#include "app/people/UserCard/DDUserCardCoverView.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/resources/DDImages.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"

namespace {

// Half of this side is the corner radius of both the avatar and its ring, so each is a circle: 70
// gives 35.
constexpr double kCoverAvatarSide = 70;
constexpr double kCoverCircleSide = 48;

} // namespace

std::shared_ptr<DDUserCardCoverView> DDUserCardCoverView::initWithWidth(double width)
{
    std::shared_ptr<DDUserCardCoverView> cover(new DDUserCardCoverView());
    cover->build(width);
    return cover;
}

void DDUserCardCoverView::build(double width)
{
    auto avatar = std::make_shared<DDImageView>();
    avatar->setContentMode(kit::ContentMode::ScaleAspectFill);
    avatar->setCornerRadius(kCoverAvatarSide / 2);
    avatar->setBackgroundColor(UIColor::dd_placeHolderColor());
    // The white ring under the avatar gives it its shadow.
    auto ring = std::make_shared<kit::View>();
    ring->setBackgroundColor(kit::Color::white(1));
    ring->setCornerRadius(kCoverAvatarSide / 2);
    ring->setShadowOffset({0, 2});
    ring->setShadowOpacity(0.5);
    // The ring goes in first so the avatar lies above it, and the ring's shadow shows around the
    // avatar's edge.
    addSubview(ring);
    addSubview(avatar);
    kit::makeConstraints(*avatar, [&](kit::ConstraintMaker& make) {
        make.size().equalTo(kit::Size{kCoverAvatarSide, kCoverAvatarSide});
        make.centerX().equalTo(*this);
        // The avatar hangs from the cover's bottom edge rather than its top, so the name and
        // signature below it stay put when the cover is taller than its contents.
        make.bottom().equalTo(*this).offset(-220);
    });
    kit::makeConstraints(*ring, [&](kit::ConstraintMaker& make) { make.edges().equalTo(avatar); });
    avatarView_ = avatar;

    auto follow = DDButton::buttonWithType(kit::ButtonType::Custom);
    // Pinned to the trailing edge with its image pushed right, the button sits flush with the
    // cover's side at the avatar's height.
    follow->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Right);
    follow->setImage(DDImages::imageNamed("mine_follow"), kit::ControlState::Normal);
    addSubview(follow);
    kit::makeConstraints(*follow, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(*this);
        make.centerY().equalTo(avatar);
    });
    followBtn_ = follow;

    auto name = UILabel::dd_labelWithFontSize(15, kit::Color::white(1), 1);
    addSubview(name);
    kit::makeConstraints(*name, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(*this);
        make.top().equalTo(avatar->bottomAnchor()).offset(18);
    });
    nameLabel_ = name;

    auto sex = std::make_shared<DDImageView>();
    addSubview(sex);
    kit::makeConstraints(*sex, [&](kit::ConstraintMaker& make) {
        make.centerY().equalTo(name);
        make.leading().equalTo(name->trailingAnchor()).offset(3);
    });
    sexIcon_ = sex;

    auto sign = UILabel::ddCopy(*name);
    sign->setNumberOfLines(0);
    // This matches the 20-point insets on both sides below: a width of 375 gives lines of at most
    // 335.
    sign->setPreferredMaxLayoutWidth(width - 40);
    sign->setTextAlignment(kit::TextAlignment::Center);
    addSubview(sign);
    kit::makeConstraints(*sign, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(name->bottomAnchor()).offset(20);
        make.centerX().equalTo(*this);
        make.leading().greaterThanOrEqualTo(*this).offset(20);
        make.trailing().lessThanOrEqualTo(*this).offset(-20);
        // Even a one-line or empty signature keeps 30 points between the name and the edge of the
        // cover.
        make.height().greaterThanOrEqualTo(30);
    });
    signLabel_ = sign;

    // Three circles on one line: follows at a third of the centre plus 18, fans in the centre, hot
    // answers at five thirds of the centre minus 18.
    const double centre = width / 2;
    struct Circle {
        double centreOffset;
        const char* caption;
        std::weak_ptr<kit::Button>* button;
    };
    // Offsets are from the centre and come out symmetric, ±(2/3 of the centre − 18): width 375
    // gives centre 187.5, so follows sit at −107 and hot answers at +107, with fans at 0.
    const Circle circles[] = {
        {centre / 3 + 18 - centre, "关注", &followNumBtn_},
        {0, "粉丝", &fansNumBtn_},
        {centre * 5 / 3 - 18 - centre, "热门回答", &hotQuestionListBtn_},
    };
    for (const Circle& c : circles) {
        auto circle = std::make_shared<kit::View>();
        circle->setBorderWidth(2);
        // A white border at 20% opacity, so the circle shows as a faint ring over the cover
        // picture.
        circle->setBorderColor(kit::Color{1, 1, 1, 0.2});
        circle->setCornerRadius(kCoverCircleSide / 2);
        addSubview(circle);
        kit::makeConstraints(*circle, [&](kit::ConstraintMaker& make) {
            make.size().equalTo(kit::Size{kCoverCircleSide, kCoverCircleSide});
            make.bottom().equalTo(*this).offset(-55);
            make.centerX().equalTo(*this).offset(c.centreOffset);
        });
        auto count = kit::Button::buttonWithType(kit::ButtonType::System);
        count->setTitleColor(kit::Color::white(1), kit::ControlState::Normal);
        count->titleLabel()->setFont(UIFont::customFontOfSize(12));
        circle->addSubview(count);
        // The count button fills its circle, so a tap anywhere in the circle reaches it; its weak
        // field is written through the pointer in the table.
        kit::makeConstraints(*count, [&](kit::ConstraintMaker& make) { make.edges().equalTo(circle); });
        *c.button = count;

        // The caption takes the signature's look, then drops back to a single line.
        auto caption = UILabel::ddCopy(*sign);
        caption->setNumberOfLines(1);
        caption->setText(c.caption);
        addSubview(caption);
        kit::makeConstraints(*caption, [&](kit::ConstraintMaker& make) {
            make.centerX().equalTo(circle);
            make.top().equalTo(circle->bottomAnchor()).offset(10);
        });
    }
}

void DDUserCardCoverView::setUser(const std::shared_ptr<DDUser>& user)
{
    // A default record stands in for a missing one, so every field below is read the same way in
    // both cases.
    const DDUser empty;
    const DDUser& shown = user ? *user : empty;
    if (auto avatar = avatarView_.lock()) {
        // A local picture wins over the address; the image load on the avatar is cancelled before
        // that picture is set.
        if (shown.avatarImg) {
            kit::cancelCurrentImageLoad(*avatar);
            avatar->setImage(shown.avatarImg);
        } else {
            // An address that does not convert is passed on as an empty string, with the default
            // avatar as the placeholder.
            auto address = NSString::converToURL(shown.portraitThumb);
            kit::setImageWithURL(*avatar, address ? address->string() : std::string(), UIImage::dd_defaultAvatar(),
                kit::ImageLoadOptions::Tile);
        }
    }
    if (auto name = nameLabel_.lock())
        name->setText(shown.name);
    // Only codes 0, 1 and 2 change the icon.
    setSex(shown.sex());
    if (auto sign = signLabel_.lock()) {
        // Without a record there is no fallback signature of the record's own.
        const std::string express = user ? shown.express() : std::string();
        // A signature that fails dd_isValid is replaced by the fixed text.
        sign->setText(NSString::dd_isValid(express) ? express : "暂无签名");
    }
    if (auto follows = followNumBtn_.lock())
        follows->setTitle(shown.followcount, kit::ControlState::Normal);
    if (auto fans = fansNumBtn_.lock())
        fans->setTitle(shown.fanscount, kit::ControlState::Normal);
    if (auto hot = hotQuestionListBtn_.lock())
        hot->setTitle(shown.hotrcount, kit::ControlState::Normal);
    if (auto follow = followBtn_.lock()) {
        // Both flags give the mutual picture, followed alone gives the followed picture, and
        // isFans alone gives the plain follow picture, just as neither flag does.
        const bool each = shown.isFans && shown.followed;
        const char* image = each ? "mine_follow_each" : shown.followed ? "mine_followed" : "mine_follow";
        follow->setImage(DDImages::imageNamed(image), kit::ControlState::Normal);
        // The state is drawn into the picture; the label says it to whoever cannot see it.
        follow->setAccessibilityLabel(each ? "互相关注" : shown.followed ? "已关注" : "+ 关注");
    }
}

void DDUserCardCoverView::setSex(std::uint64_t sex)
{
    // The icon is held weakly; once it is gone there is nothing to set.
    auto icon = sexIcon_.lock();
    if (!icon)
        return;
    if (sex == 1)
        icon->setImage(DDImages::imageNamed("mine_sex_male"));
    else if (sex == 2)
        icon->setImage(DDImages::imageNamed("mine_sex_female"));
    else if (sex == 0)
        icon->setImage(nullptr);
}
