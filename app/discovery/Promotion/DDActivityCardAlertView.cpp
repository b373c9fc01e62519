/*
 * Builds the activity pop-up and runs its life in three steps that pass through the main loop. The
 * factory sizes the pop-up to the given view and keeps that view weakly. It builds the subviews,
 * then queues the begin state, which adds the pop-up to the view so that the view owns it from
 * then on. show() queues the drop-in behind that step. close() sets closed_ first, so a begin
 * state or drop still waiting in the queue does nothing, and only a pop-up already on its view
 * falls and is removed. The subviews are held here only weakly, because the view tree owns them.
 */
#include "app/discovery/Promotion/DDActivityCardAlertView.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/discovery/Promotion/DDActivityHeaderView.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/Label.h"

#include <numbers>

namespace {

// The card's inset from each side of the pop-up, and how far the card's centre sits above the
// pop-up's centre.
constexpr double kSideMargin = 15;
constexpr double kAboveCentre = 40;
constexpr double kBeginTurn = std::numbers::pi / 18; // +10°
constexpr double kFallTurn = -5 * std::numbers::pi / 36; // -25°

// Gives a centre-aligned label in the primary text colour; the title and the description both use
// it.
std::shared_ptr<kit::Label> centredLabel(double fontSize, const std::string& text)
{
    auto label = UILabel::dd_labelWithFontSize(fontSize, UIColor::dd_textColorA(), 0);
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<DDActivityCardAlertView> DDActivityCardAlertView::initWithDisplayView(
    kit::View& view, std::shared_ptr<TLHomeActivityModel> event)
{
    auto alert = std::make_shared<DDActivityCardAlertView>();
    // The frame starts at the origin and takes the view's size, so the pop-up covers exactly the
    // view it will join.
    alert->setFrame({{0, 0}, view.bounds().size});
    // Kept weakly: once the pop-up has joined, the view holds it, and a strong pointer back would
    // keep both alive.
    alert->showToView_ = view.weak_from_this();
    alert->event_ = std::move(event);
    alert->setUpSubView();
    // Holds the pop-up until it has joined its view.
    kit::dispatchAsyncMain([alert] { alert->initializeAlertBeginState(); }).detach();
    return alert;
}

void DDActivityCardAlertView::setUpSubView()
{
    // Covers the whole pop-up and resizes with it; a tap anywhere outside the card closes the
    // pop-up.
    auto background = std::make_shared<kit::Control>(bounds());
    background->setBackgroundColor({0, 0, 0, 0.5});
    background->setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight);
    background->addTarget(kit::weakCallback(this, &DDActivityCardAlertView::close), kit::ControlEvents::TouchUpInside);
    addSubview(background);
    bgControl_ = background;

    // There is no height constraint, so the height is the close icon's height plus the card's
    // height. The icon's top and the card's bottom are pinned to this view, and the card starts
    // where the icon ends.
    auto moving = std::make_shared<kit::View>();
    addSubview(moving);
    kit::makeConstraints(*moving, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(this).offset(kSideMargin);
        make.trailing().equalTo(this).offset(-kSideMargin);
        make.centerY().equalTo(this).offset(-kAboveCentre);
    });
    centerView_ = moving;

    auto closeIcon = std::make_shared<DDImageView>(DDImages::imageNamed("gift_close"));
    UIView::dd_contentStronger(*closeIcon);
    moving->addSubview(closeIcon);
    kit::makeConstraints(*closeIcon, [&](kit::ConstraintMaker& make) { make.top().leading().equalTo(moving); });
    // The close icon's tap area is a square as wide as the icon, laid over the icon's top.
    auto closeButton = DDButton::buttonWithType(kit::ButtonType::Custom);
    closeButton->addTarget(kit::weakCallback(this, &DDActivityCardAlertView::close), kit::ControlEvents::TouchUpInside);
    closeIcon->addSubview(closeButton);
    kit::makeConstraints(*closeButton, [&](kit::ConstraintMaker& make) {
        make.top().centerX().width().equalTo(closeIcon);
        make.height().equalTo(closeButton->widthAnchor());
    });
    closeBtn_ = closeButton;

    // The card's height comes from its content: 79 for the header, which is 80 high but starts 1
    // above the card, then 18, the title, 15, the description, 15, the link and 23. That makes 150
    // plus the heights of the three variable rows.
    auto card = std::make_shared<kit::View>();
    card->setBackgroundColor(kit::Color::white(1));
    card->setClipsToBounds(true);
    card->setCornerRadius(10);
    moving->addSubview(card);
    kit::makeConstraints(*card, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(moving);
        make.top().equalTo(closeIcon->bottomAnchor());
    });

    // One point past the card's top and sides: the card's clipping leaves only the border's bottom line.
    auto header = DDActivityHeaderView::make();
    card->addSubview(header);
    kit::makeConstraints(*header, [&](kit::ConstraintMaker& make) {
        make.height().equalTo(80);
        make.top().leading().equalTo(card).offset(-1);
        make.trailing().equalTo(card).offset(1);
    });
    // Without an event, the header keeps its empty title and its placeholder picture.
    if (event_)
        header->setEvent(*event_);
    headerView_ = header;

    // Without an event, the title and the description are empty strings and add no height of their
    // own.
    auto title = centredLabel(17, event_ ? event_->title : std::string());
    card->addSubview(title);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(card).offset(15);
        make.trailing().equalTo(card).offset(-15);
        make.top().equalTo(header->bottomAnchor()).offset(18);
    });

    auto description = centredLabel(15, event_ ? event_->descriptionStr : std::string());
    card->addSubview(description);
    kit::makeConstraints(*description, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(card).offset(15);
        make.trailing().equalTo(card).offset(-15);
        make.top().equalTo(title->bottomAnchor()).offset(15);
    });

    // No action is set here; the owner reaches this button through goDetailBtn(). Its bottom
    // constraint closes the chain that gives the card its height.
    auto link = DDButton::buttonWithType(kit::ButtonType::System);
    link->setTitle("点击这里, 闪电直达", kit::ControlState::Normal);
    link->setTitleColor(UIColor::dd_textBlueColor(), kit::ControlState::Normal);
    link->titleLabel()->setFont(UIFont::customFontOfSize(18));
    card->addSubview(link);
    kit::makeConstraints(*link, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(description->bottomAnchor()).offset(15);
        make.centerX().equalTo(card);
        make.bottom().equalTo(card).offset(-23);
    });
    goDetailBtn_ = link;
}

// Runs from the main loop after the factory has returned. It does nothing if close() came first or
// if the view is already gone, so a pop-up closed early never appears.
void DDActivityCardAlertView::initializeAlertBeginState()
{
    auto view = showToView();
    if (closed_ || !view)
        return;
    auto background = bgControl();
    auto moving = centerView();
    sendSubviewToBack(*background);
    background->setAlpha(0);
    // Laid out first, so the card starts wholly above the top edge whatever its content.
    layoutIfNeeded();
    // If the pop-up fills an 800-point screen and the moving part is 400 high, the part spans 160
    // to 560 before the move. A rise of (800 + 400) / 2 = 600 moves it to between −440 and −40,
    // above the top edge, before the turn is added.
    const double rise = (kit::Screen::main().bounds().height() + moving->bounds().height()) / 2;
    moving->setTransform(kit::Transform::translation(0, -rise).rotated(kBeginTurn));
    // Added last, so the pop-up is never on screen before its start transform is set; from here on
    // the view owns it.
    view->addSubview(shared_from_this());
}

void DDActivityCardAlertView::show()
{
    // The shared pointer inside the queued block keeps the pop-up alive until the block runs.
    auto self = kit::sharedFrom(this);
    kit::dispatchAsyncMain([self] {
        // Checked again because close() may have run between show() and this block.
        if (self->closed_)
            return;
        auto background = self->bgControl();
        auto moving = self->centerView();
        kit::View::animate(kDimDuration, [background] { background->setAlpha(1); });
        // The moving part returns to the identity transform with a spring, which places it where
        // its constraints lay it out.
        kit::View::animateWithSpring(kDropDuration, 0, 0.5, 0, kit::AnimationOptions::CurveLinear,
            [moving] { moving->setTransform(kit::Transform::identity()); });
    }).detach();
}

void DDActivityCardAlertView::close()
{
    // Set before the superview check, so that a begin state or drop still queued returns early.
    closed_ = true;
    if (!superview())
        return; // not on its view yet: it never will be
    auto self = kit::sharedFrom(this);
    // The fall is the pop-up's own height, so the card leaves the bottom edge whatever its size.
    const double fall = bounds().height();
    kit::View::animate(
        kFallDuration,
        [self, fall] {
            self->centerView()->setTransform(kit::Transform::translation(0, fall).rotated(kFallTurn));
            self->bgControl()->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}
