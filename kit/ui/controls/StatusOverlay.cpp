/*
 * Shows one centred status card at a time, in a window above alerts that takes no touches. present
 * swaps the mark and text into the shared card and refits it. For every mark but the spinner, it
 * also schedules dismiss after a time that grows with the text. dismiss fades the card out, then
 * hides the window. Each present and dismiss bumps a generation counter, so a timer or fade
 * completion from an earlier call does nothing once a newer call has come.
 */
#include "kit/ui/controls/StatusOverlay.h"

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/Utf16.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {
namespace {

constexpr double markSize = 28;
constexpr double padding = 16;
constexpr double minCardSide = 100;
constexpr double maxTextWidth = 200;
constexpr double fadeDuration = 0.15;
const Color white{1, 1, 1, 1};

// The spinner or mark, drawn in white.
class MarkView : public View {
public:
    MarkView() : View({0, 0, markSize, markSize}) { setUserInteractionEnabled(false); }

    void setMark(StatusOverlay::Mark mark)
    {
        mark_ = mark;
        setNeedsDisplay();
    }

    void draw(Canvas& canvas, const Rect&) override
    {
        const Point c = bounds().center();
        // Radius 12.5, leaving 1.5 points inside the 28-point view for the stroke.
        const double r = markSize / 2 - 1.5;
        if (mark_ == StatusOverlay::Mark::Spinner) {
            // Twelve spokes fading round the circle.
            for (int i = 0; i < 12; ++i) {
                // Spokes every 30°, each running from half the radius to the rim, with alpha
                // rising from 0.25 on the first to 1 on the twelfth.
                const double a = i * std::numbers::pi / 6;
                Path spoke;
                spoke.moveTo({c.x + std::cos(a) * r * 0.5, c.y + std::sin(a) * r * 0.5});
                spoke.lineTo({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
                spoke.lineWidth = 2.5;
                canvas.stroke(spoke, {1, 1, 1, 0.25 + 0.75 * i / 11});
            }
            return;
        }
        Path ring = Path::oval({c.x - r, c.y - r, 2 * r, 2 * r});
        ring.lineWidth = 2;
        canvas.stroke(ring, white);
        Path sign;
        sign.lineWidth = 2.5;
        switch (mark_) {
        case StatusOverlay::Mark::Success:
            sign.moveTo({c.x - r * 0.45, c.y});
            sign.lineTo({c.x - r * 0.1, c.y + r * 0.35});
            sign.lineTo({c.x + r * 0.5, c.y - r * 0.35});
            break;
        case StatusOverlay::Mark::Error:
            sign.moveTo({c.x - r * 0.35, c.y - r * 0.35});
            sign.lineTo({c.x + r * 0.35, c.y + r * 0.35});
            sign.moveTo({c.x + r * 0.35, c.y - r * 0.35});
            sign.lineTo({c.x - r * 0.35, c.y + r * 0.35});
            break;
        default: // information: an "i"
            sign.moveTo({c.x, c.y - r * 0.5});
            sign.lineTo({c.x, c.y - r * 0.35});
            sign.moveTo({c.x, c.y - r * 0.1});
            sign.lineTo({c.x, c.y + r * 0.55});
            break;
        }
        canvas.stroke(sign, white);
    }

private:
    StatusOverlay::Mark mark_ = StatusOverlay::Mark::Spinner;
};

// The card sizes itself round its mark and text.
class Card : public View {
public:
    Card(std::shared_ptr<MarkView> mark, std::shared_ptr<Label> label)
        : mark_(std::move(mark)), label_(std::move(label))
    {
        setBackgroundColor({0, 0, 0, 0.8});
        setCornerRadius(10);
        setClipsToBounds(true);
        addSubview(mark_);
        addSubview(label_);
    }

    void fit()
    {
        const bool hasText = !label_->text().empty();
        // Text wraps at 200 points at most; with no text, the mark alone sets the size.
        const Size text = hasText ? label_->sizeThatFits({maxTextWidth, 1e6}) : Size{0, 0};
        const double width = std::max(minCardSide, std::ceil(text.width) + 2 * padding);
        const double content = markSize + (hasText ? 8 + std::ceil(text.height) : 0);
        const double height = std::max(minCardSide, content + 2 * padding);
        const Rect screen = Screen::main().bounds();
        // With 150 × 18 of text the card is 182 wide and max(100, 28 + 8 + 18 + 32) = 100 high. It
        // is centred on the main screen, with the mark 23 points from its top.
        setFrame({(screen.width() - width) / 2, (screen.height() - height) / 2, width, height});
        const double top = (height - content) / 2;
        mark_->setFrame({(width - markSize) / 2, top, markSize, markSize});
        label_->setHidden(!hasText);
        // The label sits 8 points under the mark and spans the card less its padding.
        label_->setFrame({padding, top + markSize + 8, width - 2 * padding, std::ceil(text.height)});
    }

private:
    std::shared_ptr<MarkView> mark_;
    std::shared_ptr<Label> label_;
};

} // namespace

StatusOverlay& StatusOverlay::shared()
{
    // For the process, as the platform's.
    static auto* overlay = new Remade<StatusOverlay>([] { return std::unique_ptr<StatusOverlay>(new StatusOverlay); });
    return overlay->get();
}

StatusOverlay::StatusOverlay() : window_(std::make_shared<Window>())
{
    window_->setWindowLevel(WindowLevelAlert + 1);
    // Touches fall through to the windows beneath.
    window_->setUserInteractionEnabled(false);
    label_ = std::make_shared<Label>();
    label_->setFont(Font::systemFont(15));
    label_->setTextColor(white);
    label_->setTextAlignment(TextAlignment::Center);
    label_->setNumberOfLines(0);
    card_ = std::make_shared<Card>(std::make_shared<MarkView>(), label_);
    window_->addSubview(card_);
}

double StatusOverlay::displayDuration(std::string_view text)
{
    // 0.06 s per UTF-16 unit plus 0.5 s, at most 5 s: 10 units show for 1.1 s, and 75 or more show
    // for 5 s.
    return std::min(0.06 * double(utf16::length(text)) + 0.5, 5.0);
}

void StatusOverlay::show(std::string text)
{
    present(Mark::Spinner, std::move(text));
}
void StatusOverlay::showSuccess(std::string text)
{
    present(Mark::Success, std::move(text));
}
void StatusOverlay::showInfo(std::string text)
{
    present(Mark::Info, std::move(text));
}
void StatusOverlay::showError(std::string text)
{
    present(Mark::Error, std::move(text));
}

void StatusOverlay::present(Mark mark, std::string text)
{
    const auto generation = ++generation_;
    RunLoop::main().cancel(timer_);
    timer_ = 0;
    // Drops any fade still running from dismiss. If that fade's completion still runs, it sees a
    // newer generation and leaves the window shown.
    card_->removeAllAnimations();
    mark_ = mark;
    label_->setText(std::move(text));
    auto& card = static_cast<Card&>(*card_);
    // The mark view is the card's first subview, since Card adds it before the label.
    static_cast<MarkView&>(*card.subviews().front()).setMark(mark);
    card.fit();
    card.setAlpha(1);
    window_->setHidden(false);
    // A spinner stays until dismiss or another present.
    if (mark != Mark::Spinner)
        timer_ = RunLoop::main().schedule(displayDuration(label_->text()), [this, generation] {
            if (generation == generation_)
                dismiss();
        });
}

void StatusOverlay::dismiss()
{
    const auto generation = ++generation_;
    RunLoop::main().cancel(timer_);
    timer_ = 0;
    // Even with nothing to fade, the generation has already moved, so no older timer or fade acts
    // afterwards.
    if (window_->isHidden())
        return;
    View::animate(
        fadeDuration, [this] { card_->setAlpha(0); },
        [this, generation](bool) {
            if (generation == generation_)
                window_->setHidden(true);
        });
}

bool StatusOverlay::isVisible() const
{
    // The card counts as gone once its alpha is 0, even while the window is still shown.
    return !window_->isHidden() && card_->alpha() > 0;
}

const std::string& StatusOverlay::text() const
{
    return label_->text();
}

} // namespace kit
