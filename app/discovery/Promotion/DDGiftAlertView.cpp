/*
 * Builds the red-envelope pop-up already in its begin state at creation, sized to the current
 * window or, without a window, to the screen. The envelope and the close icon are placed by frame
 * with flexible margins, so they stay centred when show() resizes the pop-up to the window. Inside
 * the envelope come, from bottom to top, the face labels, the red image and the cover layer, so
 * the opened face shows only when the red fades and the cover slides away. show() dims the
 * background and springs the envelope in, and its completion drops the close icon. openGift()
 * flips the button, and only a finished flip calls revealInside(); close() works in any of these
 * states.
 */
#include "app/discovery/Promotion/DDGiftAlertView.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Inline.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/Label.h"

#include <limits>
#include <numbers>

namespace {

constexpr double kGiftBeginTurn = std::numbers::pi / 18; // +10°
constexpr double kGiftFallTurn = -std::numbers::pi / 36; // -5°
constexpr double kCoverShare = 55.0 / 72; // of the envelope's height, as the cover picture is drawn
// With all four margins flexible, a view keeps its size and stays in the same place relative to
// the middle as the pop-up resizes.
constexpr unsigned kFlexibleMargins = kit::Autoresizing::FlexibleLeftMargin | kit::Autoresizing::FlexibleRightMargin |
    kit::Autoresizing::FlexibleTopMargin | kit::Autoresizing::FlexibleBottomMargin;
constexpr unsigned kFlexibleSize = kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight;

kit::Rect windowBounds()
{
    kit::Window* window = DDCurrentWindow();
    // The screen's bounds stand in when there is no current window.
    return window ? window->bounds() : kit::Screen::main().bounds();
}

// One line by default; a caller passes 0 for the gift line.
std::shared_ptr<kit::Label> line(double fontSize, kit::Color color, const std::string& text, unsigned lines = 1)
{
    auto label = UILabel::dd_labelWithFontSize(fontSize, color, lines);
    label->setText(text);
    return label;
}

// Centred in its superview, `gap` below the view above it.
void stackBelow(kit::View& view, kit::View& above, double gap)
{
    // The view must already have a superview, because the horizontal centre is tied to it.
    kit::makeConstraints(view, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(view.superview());
        make.top().equalTo(above.bottomAnchor()).offset(gap);
    });
}

// A button as big as the close icon's width, at its top, that closes the pop-up.
std::shared_ptr<DDButton> closeButtonIn(kit::View& icon)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::Custom);
    // The button is added before its constraints, which refer to the icon.
    icon.addSubview(button);
    kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) {
        make.top().centerX().width().equalTo(icon);
        make.height().equalTo(button->widthAnchor());
    });
    return button;
}

} // namespace

std::shared_ptr<DDGiftAlertView> DDGiftAlertView::initWithGreetings(std::optional<std::string> greetings)
{
    auto alert = std::make_shared<DDGiftAlertView>();
    // The frame is set now because the envelope's centre and the begin-state offsets are computed
    // from it; show() sets it again from the window.
    alert->setFrame(windowBounds());
    // Only a missing value falls back; an empty string is kept and shows as empty lines.
    alert->greetings_ = greetings ? std::move(*greetings) : kDefaultGreetings;
    alert->setUpSubView();
    return alert;
}

void DDGiftAlertView::setUpSubView()
{
    auto background = std::make_shared<kit::Control>(bounds());
    background->setBackgroundColor({0, 0, 0, 0.5});
    background->setAutoresizingMask(kFlexibleSize);
    background->addTarget(kit::weakCallback(this, &DDGiftAlertView::close), kit::ControlEvents::TouchUpInside);
    addSubview(background);
    bgControl_ = background;

    // As big as its picture, in the middle whatever size the pop-up is given.
    auto envelope = std::make_shared<DDImageView>(DDImages::imageNamed("gift_bg_white"));
    envelope->setCornerRadius(12);
    envelope->setClipsToBounds(true);
    envelope->setCenter({bounds().midX(), bounds().midY()});
    envelope->setAutoresizingMask(kFlexibleMargins);
    addSubview(envelope);
    centerView_ = envelope;
    // The face is built before the cover, so the cover layer lies above the red image, which lies
    // above the face labels.
    setUpFace(*envelope);
    setUpCover(*envelope);

    auto closeIcon = std::make_shared<DDImageView>(DDImages::imageNamed("gift_close"));
    UIView::dd_contentStronger(*closeIcon);
    // The icon sits on the envelope's top-left corner: if the envelope's top is at 200 and the
    // icon is 40 high, the icon's origin is 160. The envelope has no transform yet, because the
    // begin state is set only at the end of this method.
    kit::Rect iconFrame = closeIcon->frame();
    iconFrame.origin = {envelope->frame().minX(), envelope->frame().minY() - iconFrame.height()};
    closeIcon->setFrame(iconFrame);
    closeIcon->setAutoresizingMask(kFlexibleMargins);
    // Added after the envelope; the begin state later sends it back so the envelope is drawn over
    // it.
    addSubview(closeIcon);
    auto closeButton = closeButtonIn(*closeIcon);
    closeButton->addTarget(kit::weakCallback(this, &DDGiftAlertView::close), kit::ControlEvents::TouchUpInside);
    closeView_ = closeIcon;
    closeBtn_ = closeButton;

    initializeAlertBeginState();
}

// The white face: what the opened envelope shows.
void DDGiftAlertView::setUpFace(kit::View& envelope)
{
    auto title = line(20, UIColor::dd_textColorA(), "青禾姐的红包");
    envelope.addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(envelope);
        // The face starts 147 points below the envelope's top, below where the cover keeps 183
        // points once opened.
        make.top().equalTo(envelope).offset(147);
    });
    auto greeting = line(15, UIColor::dd_colorWithHex(0xFD9495), greetings_);
    envelope.addSubview(greeting);
    stackBelow(*greeting, *title, 12);
    auto amount = line(50, UIColor::dd_textColorA(), "1.00元");
    envelope.addSubview(amount);
    stackBelow(*amount, *greeting, 27);
    // Where the money is claimed is not decided yet: the button leads nowhere.
    auto claim = kit::Button::buttonWithType(kit::ButtonType::System);
    claim->setTitle("马上去微信领取", kit::ControlState::Normal);
    claim->setTitleColor(UIColor::dd_textBlueColor(), kit::ControlState::Normal);
    claim->titleLabel()->setFont(UIFont::customFontOfSize(14));
    envelope.addSubview(claim);
    stackBelow(*claim, *amount, 20);

    // Covers the whole envelope above the face labels and hides them until revealInside() fades
    // it.
    auto red = std::make_shared<DDImageView>(DDImages::imageNamed("gift_bg_red"));
    red->setFrame(envelope.bounds());
    red->setAutoresizingMask(kFlexibleSize);
    envelope.addSubview(red);
    redBgView_ = red;
}

// The cover layer over the red face: the closed envelope's flap with the persona, and the open button.
void DDGiftAlertView::setUpCover(kit::View& envelope)
{
    // A transparent layer as big as the envelope. Moving its frame slides the cover, the open
    // button and both avatars together.
    auto layer = std::make_shared<kit::View>(envelope.bounds());
    layer->setBackgroundColor({0, 0, 0, 0});
    layer->setAutoresizingMask(kFlexibleSize);
    envelope.addSubview(layer);
    coverWrapperView_ = layer;

    auto picture = DDImages::imageNamed("gift_cover");
    // When the picture is missing, the view is made with no image.
    auto cover = std::make_shared<DDImageView>(
        picture ? std::make_shared<const kit::Image>(picture->stretchable(30, 2)) : nullptr);
    UIView::dd_contentWeaker(*cover);
    layer->addSubview(cover);
    kit::makeConstraints(*cover, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().top().equalTo(layer);
        // The cover takes 55/72 of the layer's height: on a 360-point envelope, 275 points.
        make.height().equalTo(layer->heightAnchor()).multipliedBy(kCoverShare);
    });

    auto open = DDButton::buttonWithType(kit::ButtonType::Custom);
    if (auto image = DDImages::imageNamed("gift_btn_open"))
        open->setImage(UIImage::dd_originalImage(*image), kit::ControlState::Normal);
    open->addTarget(kit::weakCallback(this, &DDGiftAlertView::openGift), kit::ControlEvents::TouchUpInside);
    // In front of everything while it turns.
    open->setZPosition(std::numeric_limits<float>::max());
    layer->addSubview(open);
    kit::makeConstraints(*open, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(layer);
        // Centred 10 points above the cover's bottom edge, so the button straddles that edge.
        make.centerY().equalTo(cover->bottomAnchor()).offset(-10);
    });
    openBtn_ = open;

    // Invisible at first, behind the open button and centred on it; revealInside() fades it in as
    // the button fades out.
    auto bigAvatar = std::make_shared<DDImageView>(DDImages::imageNamed("gift_qhjBig"));
    UIView::dd_contentWeaker(*bigAvatar);
    bigAvatar->setAlpha(0);
    layer->insertSubviewBelow(bigAvatar, *open);
    kit::makeConstraints(*bigAvatar, [&](kit::ConstraintMaker& make) { make.center().equalTo(open); });
    bigQhjAvatarView_ = bigAvatar;

    // From the top down: the avatar 20 points below the cover's top, then the name 13 points
    // lower, then the gift line and the greeting 12 points apart.
    auto avatar = std::make_shared<DDImageView>(DDImages::imageNamed("gift_qhj"));
    cover->addSubview(avatar);
    kit::makeConstraints(*avatar, [&](kit::ConstraintMaker& make) {
        make.centerX().equalTo(cover);
        make.top().equalTo(cover).offset(20);
    });
    auto name = line(19, kit::Color::white(1), "青禾姐");
    cover->addSubview(name);
    stackBelow(*name, *avatar, 13);
    auto giftLine = line(15, kit::Color::white(1, 0.5), "给你发了一个红包", 0);
    cover->addSubview(giftLine);
    // Wraps only where the cover ends, not at the width the label was made with.
    giftLine->setPreferredMaxLayoutWidth(envelope.bounds().width() - 30);
    stackBelow(*giftLine, *name, 12);
    auto greeting = line(20, kit::Color::white(1), greetings_);
    cover->addSubview(greeting);
    stackBelow(*greeting, *giftLine, 12);
}

void DDGiftAlertView::initializeAlertBeginState()
{
    auto background = bgControl();
    auto envelope = centerView();
    auto closeIcon = closeView();
    // Sending the icon back and then the background leaves the order background, icon, envelope,
    // so the envelope hides the icon where they overlap.
    sendSubviewToBack(*closeIcon);
    sendSubviewToBack(*background);
    background->setAlpha(0);
    const double screenHeight = kit::Screen::main().bounds().height();
    // With an 800-point screen and a 360-point envelope, the envelope rises by (800 + 360) / 2 =
    // 580 and is turned +10°.
    envelope->setTransform(
        kit::Transform::translation(0, -(screenHeight + envelope->bounds().height()) / 2).rotated(kGiftBeginTurn));
    // The close icon rises by the same rule without a turn, so it drops in straight after the
    // envelope.
    closeIcon->setTransform(kit::Transform::translation(0, -(screenHeight + closeIcon->bounds().height()) / 2));
}

void DDGiftAlertView::show()
{
    kit::Window* window = DDCurrentWindow();
    // Without a current window nothing happens: the pop-up is not added, and no one but its caller
    // holds it.
    if (!window)
        return;
    setFrame(window->bounds());
    // The window holds the pop-up from here until close() removes it.
    window->addSubview(shared_from_this());
    auto background = bgControl();
    auto envelope = centerView();
    kit::View::animate(kDimDuration, [background] { background->setAlpha(1); });
    kit::View::animateWithSpring(
        kDropDuration, 0, 0.5, 0, kit::AnimationOptions::CurveLinear,
        [envelope] { envelope->setTransform(kit::Transform::identity()); },
        kit::bindWeak(this, [](DDGiftAlertView& self, bool) {
            auto closeIcon = self.closeView();
            kit::View::animateWithSpring(kCloseIconDropDuration, 0, 0.6, 0, kit::AnimationOptions::CurveLinear,
                [closeIcon] { closeIcon->setTransform(kit::Transform::identity()); });
        }));
}

void DDGiftAlertView::openGift()
{
    auto open = openBtn();
    // Stops a flip in progress, so a quick second tap starts the flip again from the beginning.
    open->removeAllAnimations();
    kit::View::animate(
        kFlipDuration, 0, kit::AnimationOptions::CurveLinear | kit::AnimationOptions::Autoreverse,
        [open] { open->setTransform3D(kit::Transform3D::rotation(std::numbers::pi, 0, 1, 0)); },
        // A flip cut short leaves the envelope closed; the next tap flips again.
        kit::bindWeak(this, [](DDGiftAlertView& self, bool finished) {
            if (finished)
                self.revealInside();
        }));
}

void DDGiftAlertView::revealInside()
{
    auto open = openBtn();
    auto red = redBgView();
    auto bigAvatar = bigQhjAvatarView();
    auto layer = coverWrapperView();
    // Puts the button back unturned before it fades, whatever transform the reversed flip left on
    // it.
    open->setTransform3D(kit::Transform3D::identity());
    kit::View::animate(kRevealDuration, [open, red, bigAvatar] {
        // The red fades to show the face labels beneath it, and the large avatar takes the place
        // of the button.
        red->setAlpha(0);
        open->setAlpha(0);
        bigAvatar->setAlpha(1);
    });
    kit::View::animateWithSpring(kRevealDuration, 0, 0.8, 0, kit::AnimationOptions::CurveLinear, [layer] {
        kit::Rect frame = layer->frame();
        // The layer moves up until only its bottom 183 points lie over the envelope: a 360-point
        // layer ends at y = 183 − 360 = −177.
        frame.origin.y = static_cast<float>(kOpenedCoverHeight - static_cast<float>(frame.height()));
        layer->setFrame(frame);
    });
}

void DDGiftAlertView::close()
{
    // The captured pointer keeps the pop-up alive through the fall, even after the window lets it
    // go.
    auto self = kit::sharedFrom(this);
    const double height = bounds().height();
    kit::View::animateWithSpring(
        kFallDuration, 0, 1, 0, kit::AnimationOptions::None,
        [self, height] {
            auto envelope = self->centerView();
            auto closeIcon = self->closeView();
            // The envelope falls by the pop-up's full height, turned −5°, and fades; the close
            // icon goes back up instead.
            envelope->setTransform(kit::Transform::translation(0, height).rotated(kGiftFallTurn));
            envelope->setAlpha(0);
            self->bgControl()->setAlpha(0);
            closeIcon->setTransform(kit::Transform::translation(0, -(height + closeIcon->bounds().height()) / 2));
        },
        [self](bool) { self->removeFromSuperview(); });
}
