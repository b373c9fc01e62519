/*
 * Turns the top and lower navigation items into views on the bar and places them. setItems drops
 * the old views and builds one slot per item: a made button, the item's own view, or none for a
 * fixed space. It may add a way back, and puts everything above the title view. layoutSubviews
 * walks the slots inwards from both edges and fits the title between them. Drawing uses the look
 * copied from the process-wide appearance when the bar was made.
 */
#include "kit/ui/controllers/NavigationBar.h"

#include "kit/foundation/BindWeak.h"
#include "kit/graphics/Canvas.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"

#include <algorithm>

namespace kit {
namespace {

constexpr double EdgeMargin = 16;
constexpr double ItemSpacing = 8;
// The width a phone gives a bar item's touches, however small its picture or title.
constexpr double FingerWidth = 44;
// The bar's height below the status bar; made buttons take this height, and items are centred in
// it.
constexpr double ContentHeight = NavigationBar::Height - NavigationBar::StatusBarHeight;
const Color defaultBarColor = Color::white(0.97);

// Sized to its title and image, then stretched to the content height, so touches land anywhere
// over the bar's height.
std::shared_ptr<Button> barButton(const std::string& title, const ImagePtr& image, std::function<void()> onTap)
{
    auto button = Button::buttonWithType(ButtonType::System);
    button->titleLabel()->setFont(Font::systemFont(17));
    button->setTitle(title, ControlState::Normal);
    button->setImage(image, ControlState::Normal);
    button->sizeToFit();
    button->setFrame({0, 0, button->frame().width(), ContentHeight});
    // Half the shortfall from FingerWidth goes on each side: a 30-point button gets 7 per side, 44
    // in all, and one of 44 or more gets none.
    const double widen = std::max(0.0, (FingerWidth - button->frame().width()) / 2);
    button->setHitTestEdgeInsets({0, -widen, 0, -widen});
    button->addTarget([onTap = std::move(onTap)](Control&) { onTap(); }, ControlEvents::TouchUpInside);
    return button;
}

} // namespace

NavigationBar::Appearance& NavigationBar::appearance()
{
    // Allocated once and never freed; each constructor copies from it, so changes reach only bars
    // made later.
    static Appearance* shared = new Appearance; // process-wide, never destroyed
    return *shared;
}

NavigationBar::NavigationBar() : View({0, 0, Screen::main().bounds().width(), Height})
{
    setAutoresizingMask(Autoresizing::FlexibleWidth);
    const auto& look = appearance();
    barTintColor_ = look.barTintColor;
    if (look.tintColor)
        setTintColor(*look.tintColor);
    titleAttributes_ = look.titleTextAttributes;
    backgroundImage_ = look.backgroundImage;
    shadowImage_ = look.shadowImage;
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    styleTitle();
    addSubview(titleLabel_);
}

void NavigationBar::setTranslucent(bool translucent)
{
    translucent_ = translucent;
    setNeedsDisplay();
}

void NavigationBar::setBarTintColor(std::optional<Color> color)
{
    barTintColor_ = color;
    setNeedsDisplay();
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes)
{
    titleAttributes_ = attributes;
    styleTitle();
    // The font changes the label's intrinsic size, which layoutSubviews reads for the title's
    // width.
    setNeedsLayout();
}

void NavigationBar::setBackgroundImage(ImagePtr image)
{
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}

void NavigationBar::setShadowImage(ImagePtr image)
{
    shadowImage_ = std::move(image);
    setNeedsDisplay();
}

void NavigationBar::styleTitle()
{
    titleLabel_->setFont(titleAttributes_.font.value_or(Font{17, true}));
    titleLabel_->setTextColor(titleAttributes_.foregroundColor.value_or(Color{0, 0, 0, 1}));
}

void NavigationBar::clearItems()
{
    // Each item view leaves the bar before its slot is dropped, so no view of the old items stays
    // shown.
    for (auto* side : {&left_, &right_})
        for (auto& slot : *side)
            if (slot.view)
                slot.view->removeFromSuperview();
    left_.clear();
    right_.clear();
    backButton_ = nullptr;
    if (titleView_)
        titleView_->removeFromSuperview();
    titleView_ = nullptr;
}

std::vector<View*> NavigationBar::leftItemViews() const
{
    std::vector<View*> views;
    for (auto& slot : left_)
        if (slot.view)
            views.push_back(slot.view.get());
    return views;
}

std::shared_ptr<View> NavigationBar::viewFor(const std::shared_ptr<BarButtonItem>& item) const
{
    // A fixed space gets no view, and layoutSubviews uses only its width.
    if (item->isFixedSpace())
        return nullptr;
    if (item->customView())
        return item->customView();
    // The button reaches the item's trigger through bindWeak, so an action set on the item later
    // still applies.
    return barButton(item->title(), item->image(), bindWeak(item, [](BarButtonItem& live) { live.trigger(); }));
}

void NavigationBar::setItems(const NavigationItem* top, const NavigationItem* below)
{
    clearItems();
    if (top) {
        for (auto& item : top->leftBarButtonItems())
            left_.push_back({item, viewFor(item)});
        for (auto& item : top->rightBarButtonItems())
            right_.push_back({item, viewFor(item)});
        // The way back shows only without left items of the top's own, with a screen below, and
        // unless hidden. Its text is the below's back item title, else its title: Inbox gives "‹
        // Inbox", and an empty one gives "‹".
        if (left_.empty() && below && !top->hidesBackButton()) {
            const auto& custom = below->backBarButtonItem();
            std::string text = custom ? custom->title() : below->title();
            backButton_ = barButton(text.empty() ? "‹" : "‹ " + text, custom ? custom->image() : nullptr, [this] {
                if (backAction_)
                    backAction_();
            });
            left_.push_back({nullptr, backButton_});
        }
        titleView_ = top->titleView();
    }
    // Under the items: where an item's touch area reaches over the title view's edge, the item wins.
    if (titleView_)
        addSubview(titleView_);
    for (auto* side : {&left_, &right_})
        for (auto& slot : *side)
            if (slot.view)
                addSubview(slot.view);
    // With a title view the label is emptied, and layoutSubviews places only the title view.
    titleLabel_->setText(top && !titleView_ ? top->title() : "");
    setNeedsLayout();
}

void NavigationBar::layoutSubviews()
{
    const double mid = StatusBarHeight + ContentHeight / 2;
    const double width = bounds().width();
    // Fixed spaces move the next item without a gap of their own. One after the last item (a
    // negative one, to win room for the title) moves the title's edge, but never over that item.
    double left = EdgeMargin;
    double leftItemsEnd = 0;
    for (auto& slot : left_) {
        if (!slot.view) {
            left += slot.item->width();
            continue;
        }
        const double w = slot.view->frame().width();
        slot.view->setCenter({left + w / 2, mid});
        left += w + ItemSpacing;
        leftItemsEnd = left;
    }
    // At width 320, one 30-point left button is centred at x 31 and left becomes 54; a −20 fixed
    // space after it would give 34, and this brings it back to 54.
    left = std::max(left, leftItemsEnd);
    double right = width - EdgeMargin;
    double rightItemsStart = width;
    for (auto& slot : right_) {
        if (!slot.view) {
            right -= slot.item->width();
            continue;
        }
        const double w = slot.view->frame().width();
        slot.view->setCenter({right - w / 2, mid});
        right -= w + ItemSpacing;
        rightItemsStart = right;
    }
    // Mirrors the left side: right stays at or before the start of the last right item.
    right = std::min(right, rightItemsStart);

    // Centred on the bar, kept clear of the items and shortened when there is no room.
    View& title = titleView_ ? *titleView_ : *titleLabel_;
    const double room = std::max(0.0, right - left);
    Size natural = titleView_ ? titleView_->sizeThatFits({room, ContentHeight}) : titleLabel_->intrinsicContentSize();
    const double w = std::min(natural.width, room);
    // A label fills the content height; a title view keeps its fitted height, capped at that
    // height.
    const double h = titleView_ ? std::min(natural.height, ContentHeight) : ContentHeight;
    // The centred x is clamped into [left, right − w], and the max keeps the upper bound at or
    // above left. At width 320, left 174, right 304 and a 100-point title, x moves from 110 to
    // 174.
    const double x = std::clamp(width / 2 - w / 2, left, std::max(left, right - w));
    title.setFrame({x, mid - h / 2, w, h});
}

void NavigationBar::draw(Canvas& canvas, const Rect&)
{
    const Rect all = bounds();
    if (backgroundImage_) {
        canvas.drawImage(*backgroundImage_, all);
    } else {
        Color base = barTintColor_.value_or(defaultBarColor);
        // Translucency keeps 85% of the colour's alpha.
        if (translucent_)
            base.alpha *= 0.85;
        canvas.fill(all, base);
    }
    // One device pixel at the bottom edge: half a point at scale 2.
    const double hairline = 1 / Screen::main().scale();
    const Rect line{0, all.height() - hairline, all.width(), hairline};
    if (!shadowImage_)
        canvas.fill(line, Color{0, 0, 0, 0.3});
    else if (!shadowImage_->isEmpty())
        canvas.drawImage(*shadowImage_, line);
}

} // namespace kit
