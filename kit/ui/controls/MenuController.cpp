/*
 * Builds and places the edit menu. showMenu turns each item into a button in a row inside the
 * bubble, decides whether the bubble sits above or below the target, and shows a screen-sized
 * window. That window holds a catch-all control under the bubble. The window, control and bubble
 * are made once and reused; each showMenu clears the bubble's old buttons first, and hiding only
 * hides the window.
 */
#include "kit/ui/controls/MenuController.h"

#include "kit/foundation/SharedState.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"
#include "kit/ui/StatusBar.h"
#include "kit/ui/Window.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Label.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

constexpr double barHeight = 36;
constexpr double itemPadding = 12;
constexpr double barRadius = 8;
constexpr double arrowWidth = 18;
constexpr double arrowHeight = 9;
constexpr double screenMargin = 5;
constexpr double fontSize = 14;
constexpr double bubbleAlpha = 0.85;

// The bar of items with its arrow; drawn opaque and laid over the screen at once, so that the
// arrow and the bar show no seam where they meet.
class Bubble : public View {
public:
    // `arrowX` in the bubble's coordinates; the arrow points down from under the bar, or up above it.
    void place(const Rect& frame, double arrowX, bool pointsDown)
    {
        setFrame(frame);
        arrowX_ = arrowX;
        pointsDown_ = pointsDown;
        setNeedsDisplay();
    }

    double barTop() const { return pointsDown_ ? 0 : arrowHeight; }

    void draw(Canvas& canvas, const Rect&) override
    {
        const Rect bar{0, barTop(), bounds().width(), barHeight};
        Path arrow;
        // The arrow's base sits one point inside the bar, so the two fills overlap instead of
        // leaving a gap.
        const double base = pointsDown_ ? bar.maxY() - 1 : bar.minY() + 1;
        arrow.moveTo({arrowX_ - arrowWidth / 2, base});
        arrow.lineTo({arrowX_, pointsDown_ ? bar.maxY() + arrowHeight : bar.minY() - arrowHeight});
        arrow.lineTo({arrowX_ + arrowWidth / 2, base});
        arrow.close();
        // The group takes bubbleAlpha as a whole, so the overlap of bar and arrow does not show
        // darker.
        canvas.beginGroup();
        canvas.fill(Path::roundedRect(bar, barRadius), {0, 0, 0, 1});
        canvas.fill(arrow, {0, 0, 0, 1});
        // Hairlines between the items.
        for (std::size_t i = 1; i < subviews().size(); ++i) {
            const double x = subviews()[i]->frame().minX();
            // Each hairline sits at the left edge of an item after the first and is one device
            // pixel wide.
            canvas.fill(Rect{x, bar.minY(), 1 / Screen::main().scale(), barHeight}, {1, 1, 1, 0.35});
        }
        canvas.endGroup(bubbleAlpha);
    }

private:
    double arrowX_ = 0;
    bool pointsDown_ = true;
};

} // namespace

MenuController& MenuController::shared()
{
    // For the process, as the platform's.
    static auto* menu = new Remade<MenuController>([] { return std::unique_ptr<MenuController>(new MenuController); });
    return menu->get();
}

MenuController::MenuController()
    : window_(std::make_shared<Window>()), beside_(std::make_shared<Control>()), bubble_(std::make_shared<Bubble>())
{
    window_->setWindowLevel(WindowLevelStatusBar + 1);
    // A touch beside the bubble only hides the menu.
    std::static_pointer_cast<Control>(beside_)->addTarget([this](Control&) { hideMenu(); }, ControlEvents::TouchDown);
    // Added before the bubble, so it lies beneath it and gets only the touches that miss the
    // bubble.
    window_->addSubview(beside_);
    window_->addSubview(bubble_);
}

void MenuController::showMenu(std::vector<MenuItem> items, const Rect& target, const View& in)
{
    const Window* from = in.window();
    if (!from || items.empty())
        return hideMenu();
    const Rect screen = Screen::main().bounds();
    const Point origin = from->frame().origin;
    // Taken from the view into its window's space, moved by the window's origin into screen
    // coordinates, then cut to the screen.
    const Rect t = in.convertRect(target, nullptr).offsetBy(origin.x, origin.y).intersection(screen);

    auto& bubble = static_cast<Bubble&>(*bubble_);
    for (auto& old : std::vector(bubble.subviews()))
        old->removeFromSuperview();
    double width = 0;
    for (auto& item : items) {
        auto button = std::make_shared<Button>(ButtonType::Custom);
        button->setTitle(item.title, ControlState::Normal);
        button->setTitleColor(Color{1, 1, 1, 1}, ControlState::Normal);
        button->setTitleColor(Color{1, 1, 1, 0.5}, ControlState::Highlighted);
        button->titleLabel()->setFont(Font::systemFont(fontSize));
        // The single-line title width, rounded up, plus padding on both sides: a title 40.3 wide
        // makes an item 41 + 24 = 65 wide.
        const double itemWidth = std::ceil(button->titleLabel()->sizeThatFits({1e6, 1e6}).width) + 2 * itemPadding;
        button->setFrame({width, 0, itemWidth, barHeight});
        button->addTarget(
            [this, action = std::move(item.action)](Control&) {
                const auto run = action; // hiding drops the button that holds it
                hideMenu();
                if (run)
                    run();
            },
            ControlEvents::TouchUpInside);
        bubble.addSubview(button);
        width += itemWidth;
    }

    const double height = barHeight + arrowHeight;
    // Centred on the target but kept 5 points from both screen edges. On a 375-wide screen, a
    // 200-wide bar for a target centred at 350 starts at 170, not 250.
    const double x = std::clamp(t.midX() - width / 2, screenMargin, screen.width() - screenMargin - width);
    const double highest = StatusBarHeight + screenMargin;
    // The bubble goes above the target when it fits under the status bar, and also when it would
    // not fit below; only otherwise does it go under.
    const bool pointsDown = t.minY() - height >= highest || t.maxY() + height > screen.height() - screenMargin;
    const double y = pointsDown ? std::max(highest, t.minY() - height) : t.maxY();
    // Keeps the arrow clear of the rounded corners. In the example above, 350 - 170 = 180 lies
    // within 17 to 183, so the arrow stays at 180.
    const double arrowX = std::clamp(t.midX() - x, barRadius + arrowWidth / 2, width - barRadius - arrowWidth / 2);
    bubble.place({x, y, width, height}, arrowX, pointsDown);
    for (auto& button : bubble.subviews())
        button->setFrame(button->frame().offsetBy(0, bubble.barTop() - button->frame().minY()));
    window_->setFrame(screen);
    beside_->setFrame(screen);
    window_->setHidden(false);
}

void MenuController::hideMenu()
{
    window_->setHidden(true);
}

bool MenuController::isMenuVisible() const
{
    return !window_->isHidden();
}

Rect MenuController::menuFrame() const
{
    return bubble_->frame();
}

} // namespace kit
