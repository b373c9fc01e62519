/*
 * Paints the bar's background and top hairline and lays out one Slot view per item in equal
 * widths. setItems rebuilds every slot from the items and the selected index, so a new selection
 * or a changed item needs a new call. Each Slot picks its image and title colour from the item and
 * the selection, recolours when the tint changes, and reports its index through onSlotTapped_ when
 * a finger lifts inside it.
 */
#include "kit/ui/controllers/TabBar.h"

#include "kit/graphics/Canvas.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Touch.h"

namespace kit {
namespace {

const Color unselectedGrey = Color::white(0.57);
const Color defaultBarColor = Color::white(0.97);
constexpr double imageCentreY = 18;
constexpr double titleBottomMargin = 2;

// One slot: the image above, the title below; a finger that lifts inside it reports the slot.
class Slot : public View {
public:
    Slot(const TabBarItem& item, bool selected, std::function<void()> onTap)
        : selected_(selected), adjustment_(item.titlePositionAdjustment()), onTap_(std::move(onTap))
    {
        // The selected image is used only when the slot is selected and the item has one.
        // Automatic images are turned into templates so the tint colours them.
        ImagePtr image = selected && item.selectedImage() ? item.selectedImage() : item.image();
        if (image) {
            if (image->renderingMode() == ImageRenderingMode::Automatic)
                image = std::make_shared<Image>(image->withRenderingMode(ImageRenderingMode::AlwaysTemplate));
            image_ = std::make_shared<ImageView>(image);
            addSubview(image_);
        }
        if (!item.title().empty()) {
            const TextAttributes& attributes = item.titleTextAttributes(selected);
            title_ = std::make_shared<Label>();
            title_->setText(item.title());
            title_->setFont(attributes.font.value_or(Font::systemFont(10)));
            if (attributes.foregroundColor)
                titleColour_ = *attributes.foregroundColor;
            title_->sizeToFit();
            addSubview(title_);
        }
        showTint();
    }
    void layoutSubviews() override
    {
        const double mid = bounds().width() / 2;
        if (image_)
            image_->setCenter({mid, title_ ? imageCentreY : bounds().height() / 2});
        if (title_) {
            const double h = title_->frame().height();
            // Placed against the bar's height rather than the slot's. Example: a 12-high title has
            // its centre y at 49 - 2 - 6 = 41, plus adjustment_.y.
            title_->setCenter({mid + adjustment_.x, TabBar::Height - titleBottomMargin - h / 2 + adjustment_.y});
        }
    }
    void touchesBegan(const Touches&) override {}
    void touchesMoved(const Touches&) override {}
    void touchesCancelled(const Touches&) override {}
    void touchesEnded(const Touches& touches) override
    {
        // Only the first touch counts, and only if it lifts inside the slot; the other touch
        // phases do nothing.
        if (!touches.empty() && pointInside(touches.front()->location(this)))
            onTap_();
    }

protected:
    void tintColorDidChange() override { showTint(); }

private:
    // Template images and titles without a colour of their own take the tint when selected.
    void showTint()
    {
        // A title colour set on the item overrides this for the title only.
        const Color colour = selected_ ? tintColor() : unselectedGrey;
        if (image_)
            image_->setTintColor(colour);
        if (title_)
            title_->setTextColor(titleColour_.value_or(colour));
    }

    bool selected_;
    Point adjustment_;
    std::function<void()> onTap_;
    std::shared_ptr<ImageView> image_;
    std::shared_ptr<Label> title_;
    std::optional<Color> titleColour_;
};

} // namespace

TabBar::TabBar()
{
    // Starts at the bottom of the main screen; the mask keeps it there at full width.
    const Rect screen = Screen::main().bounds();
    setFrame({0, screen.height() - Height, screen.width(), Height});
    setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
}

void TabBar::setTranslucent(bool translucent)
{
    translucent_ = translucent;
    setNeedsDisplay();
}

void TabBar::setBarTintColor(std::optional<Color> color)
{
    barTintColor_ = color;
    setNeedsDisplay();
}

void TabBar::setItems(const std::vector<const TabBarItem*>& items, std::size_t selected)
{
    for (auto& slot : slots_)
        slot->removeFromSuperview();
    slots_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Each slot captures this and its own index. The slots are owned by the bar.
        auto slot = std::make_shared<Slot>(*items[i], i == selected, [this, i] {
            if (onSlotTapped_)
                onSlotTapped_(i);
        });
        // Inserting at index i keeps the slots at the bottom of the subview order.
        insertSubview(slot, i); // below the views the app placed in the bar
        slots_.push_back(slot);
    }
    setNeedsLayout();
}

void TabBar::layoutSubviews()
{
    if (slots_.empty())
        return;
    // Example: a 375-wide bar with 5 slots gives each slot 75, with slot 2 at x=150.
    const double width = bounds().width() / double(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i)
        slots_[i]->setFrame({width * double(i), 0, width, Height});
}

void TabBar::draw(Canvas& canvas, const Rect&)
{
    Color base = barTintColor_.value_or(defaultBarColor);
    if (translucent_)
        base.alpha *= 0.85;
    canvas.fill(bounds(), base);
    // The hairline is one device pixel high, for example 0.5 points at scale 2.
    canvas.fill({0, 0, bounds().width(), 1 / Screen::main().scale()}, Color{0, 0, 0, 0.3});
}

} // namespace kit
