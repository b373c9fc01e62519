/*
 * Keeps a button's titles, attributed titles, title colours, images and background images in maps
 * keyed by control state, and update() copies the current state's picks onto the title label and
 * image view whenever a value or the state changes. Reads fall back from the exact state to the
 * normal state's entry. Layout runs through contentRectForBounds and then the image and title
 * rects, and both of those go through place(), which lays image and title out as one row. The
 * background image is not a subview: draw() paints it straight onto the canvas.
 */
#include "kit/ui/controls/Button.h"

#include "kit/graphics/Canvas.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

#include <algorithm>

namespace kit {
namespace {

// How a picture of the normal state shows on a disabled button that has none of its own: dimmed,
// so that a button one cannot press never looks like one that one can.
constexpr double DisabledImageAlpha = 0.5;

// The exact state's entry wins, then the normal state's, and null comes back when neither is
// stored. A combined state such as highlighted and selected only matches a key stored for that
// same combination.
template <class Map> const typename Map::mapped_type* lookup(const Map& map, unsigned state)
{
    auto it = map.find(state);
    if (it == map.end())
        it = map.find(ControlState::Normal);
    return it == map.end() ? nullptr : &it->second;
}

// An empty optional removes the entry, so the state reads through to the normal state again; an
// empty optional never lands in the map.
template <class Map, class T> void store(Map& map, unsigned state, std::optional<T> value)
{
    if (value)
        map[state] = std::move(*value);
    else
        map.erase(state);
}

} // namespace

Button::Button(ButtonType type, const Rect& frame)
    : Control(frame), type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>())
{
    // These are defaults a caller may replace through titleLabel(); update() sets the label's text
    // and colour but never its font or line break mode.
    titleLabel_->setFont(Font::systemFont(15));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    addSubview(imageView_);
    addSubview(titleLabel_);
    // Brings the empty label and image view in line with the initial state before any value is
    // set.
    update();
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type)
{
    return std::make_shared<Button>(type);
}

// Per-state values -----------------------------------------------------------------------------

void Button::setTitle(std::string title, unsigned state)
{
    // An empty title is stored as no title, so setTitle("", Highlighted) makes the highlighted
    // state show the normal title.
    store(titles_, state, title.empty() ? std::nullopt : std::optional(std::move(title)));
    update();
}

std::string Button::titleForState(unsigned state) const
{
    const std::string* t = lookup(titles_, state);
    return t ? *t : std::string();
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state)
{
    store(attributedTitles_, state, std::move(title));
    update();
}

std::optional<AttributedString> Button::attributedTitleForState(unsigned state) const
{
    const AttributedString* t = lookup(attributedTitles_, state);
    return t ? std::optional(*t) : std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, unsigned state)
{
    store(titleColors_, state, color);
    update();
}

Color Button::titleColorForState(unsigned state) const
{
    // The order is this exact state's colour, then a system button's disabled grey, then the
    // normal state's colour, then the type's default. The lookup below can only find the normal
    // entry, since the exact key has just missed.
    if (auto it = titleColors_.find(state); it != titleColors_.end())
        return it->second;
    // A system button's own disabled grey comes before the normal colour.
    if (type_ == ButtonType::System && (state & ControlState::Disabled))
        return Color::white(0.55);
    if (const Color* c = lookup(titleColors_, state))
        return *c;
    return type_ == ButtonType::System ? tintColor() : Color::white(1);
}

void Button::setImage(ImagePtr image, unsigned state)
{
    // A null image clears the state's entry instead of storing null, so the state falls back to
    // the normal image.
    store(images_, state, image ? std::optional(std::move(image)) : std::nullopt);
    update();
}

ImagePtr Button::imageForState(unsigned state) const
{
    const ImagePtr* i = lookup(images_, state);
    return i ? *i : nullptr;
}

void Button::setBackgroundImage(ImagePtr image, unsigned state)
{
    store(backgroundImages_, state, image ? std::optional(std::move(image)) : std::nullopt);
    update();
}

ImagePtr Button::backgroundImageForState(unsigned state) const
{
    const ImagePtr* i = lookup(backgroundImages_, state);
    return i ? *i : nullptr;
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    contentEdgeInsets_ = insets;
    update();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    imageEdgeInsets_ = insets;
    // Only the part rects move; the natural size reads contentEdgeInsets alone, so a full update
    // is not needed here.
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    titleEdgeInsets_ = insets;
    setNeedsLayout();
}

void Button::stateDidChange()
{
    Control::stateDidChange();
    // Re-reads every per-state value after the base has marked the view for display and layout.
    update();
}

// The subviews show what the state asks for.
// A system button's title takes the tint it now shows.
void Button::tintColorDidChange()
{
    titleLabel_->setTextColor(titleColorForState(state()));
    setNeedsDisplay();
}

void Button::update()
{
    const unsigned s = state();
    // An attributed title for the state, or for the normal state, wins over any plain title.
    if (auto attributed = attributedTitleForState(s))
        titleLabel_->setAttributedText(*attributed);
    else
        titleLabel_->setText(titleForState(s));
    titleLabel_->setTextColor(titleColorForState(s));

    ImagePtr image = currentImage();
    // Only a system button recolours, and only images whose rendering mode is Automatic; an image
    // with any other mode shows as given.
    if (type_ == ButtonType::System && image && image->renderingMode() == ImageRenderingMode::Automatic) {
        // The template copy is cached by pointer and rebuilt only when a different image becomes
        // current, so a state change that keeps the same image reuses it.
        if (image != templateSource_) {
            templateSource_ = image;
            templateImage_ = std::make_shared<Image>(image->withRenderingMode(ImageRenderingMode::AlwaysTemplate));
        }
        image = templateImage_;
    }
    imageView_->setImage(image);

    // A highlighted system button fades its title and image to 0.2 opacity; a custom button stays
    // opaque.
    const double pressed = type_ == ButtonType::System && isHighlighted() ? 0.2 : 1;
    titleLabel_->setAlpha(pressed);
    // The press fade multiplies with the disabled dimming, e.g. 1 × 0.5 for a disabled button that
    // is showing the normal state's image.
    imageView_->setAlpha(pressed * imageAlpha(images_));
    setNeedsDisplay();
    setNeedsLayout();
    // The title or the image may have changed, so the natural size is worked out again the next
    // time it is asked for.
    invalidateIntrinsicContentSize();
}

// Geometry -------------------------------------------------------------------------------------

Size Button::titleSize() const
{
    // When the label's text is empty, the title takes no room at all in layout or natural size.
    if (titleLabel_->text().empty())
        return {};
    return titleLabel_->intrinsicContentSize();
}

Size Button::imageSize() const
{
    const ImagePtr& image = imageView_->image();
    return image ? image->size() : Size{};
}

Rect Button::backgroundRectForBounds(const Rect& bounds) const
{
    return bounds;
}
Rect Button::contentRectForBounds(const Rect& bounds) const
{
    return bounds.inset(contentEdgeInsets_);
}

Rect Button::place(const Rect& area, bool image) const
{
    // The image shrinks to the area; its view's content mode then decides how the picture fits.
    Size is = imageSize();
    // The image is cut to the area on each axis, and to zero for an area inset past empty.
    is.width = std::min(is.width, std::max(0.0, area.width()));
    is.height = std::min(is.height, std::max(0.0, area.height()));
    Size ts = titleSize();
    // A title that does not fit gives way to the image.
    ts.width = std::max(0.0, std::min(ts.width, area.width() - is.width));
    // Both parts are positioned from this one combined width, so they sit as a single row with the
    // image first.
    const double total = is.width + ts.width;

    double x = area.minX();
    switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Left:
        break;
    case ContentHorizontalAlignment::Right:
        x = area.maxX() - total;
        break;
    case ContentHorizontalAlignment::Center:
        // This centres the row as a whole: in an area from 0 to 100 with a 20-wide image and a
        // 40-wide title, total is 60 and x is 20, so the image spans 20–40 and the title 40–80.
        x = area.midX() - total / 2;
        break;
    case ContentHorizontalAlignment::Fill:
        // Fill leaves x at the left edge here and is worked out below, once the part's rect
        // exists.
        break;
    }
    // The title starts where the image ends; y is set from the vertical alignment below.
    Rect r = image ? Rect{x, 0, is.width, is.height} : Rect{x + is.width, 0, ts.width, ts.height};
    // With Fill, the title is pushed against the right edge: an area from 0 to 100 and a 40-wide
    // title give an image 60 wide and a title starting at 60.
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill) {
        // The image takes the room the title leaves.
        if (image)
            r.size.width = std::max(0.0, area.width() - ts.width);
        else
            r.origin.x = area.maxX() - ts.width;
    }
    switch (contentVerticalAlignment()) {
    case ContentVerticalAlignment::Top:
        r.origin.y = area.minY();
        break;
    case ContentVerticalAlignment::Bottom:
        r.origin.y = area.maxY() - r.height();
        break;
    case ContentVerticalAlignment::Center:
        r.origin.y = area.midY() - r.height() / 2;
        break;
    case ContentVerticalAlignment::Fill:
        // Fill stretches the part to the area's full height, for the image and the title alike.
        r.origin.y = area.minY();
        r.size.height = area.height();
        break;
    }
    return r;
}

Rect Button::imageRectForContentRect(const Rect& contentRect) const
{
    // Each part is placed in the content rect less its own insets, so changing one part's insets
    // leaves the other part where it was.
    return place(contentRect.inset(imageEdgeInsets_), true);
}

Rect Button::titleRectForContentRect(const Rect& contentRect) const
{
    return place(contentRect.inset(titleEdgeInsets_), false);
}

Size Button::intrinsicContentSize() const
{
    // Width is image plus title plus the left and right content insets; height is the taller of
    // the two plus the top and bottom insets. The image and title insets do not count.
    const Size is = imageSize(), ts = titleSize();
    Size size{is.width + ts.width + contentEdgeInsets_.left + contentEdgeInsets_.right,
        std::max(is.height, ts.height) + contentEdgeInsets_.top + contentEdgeInsets_.bottom};
    // A current background image can only make the size larger, and it does so on each axis
    // separately.
    if (ImagePtr background = currentBackgroundImage()) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    return size;
}

Size Button::sizeThatFits(Size) const
{
    // The offered size is ignored; the fitting size is always the natural size.
    return intrinsicContentSize();
}

bool Button::pointInside(Point point) const
{
    const EdgeInsets& e = hitTestEdgeInsets_;
    // Zero insets would give the bounds anyway; the early return also leaves a disabled or hidden
    // button to the base's test.
    if (e == EdgeInsets{} || !isEnabled() || isHidden())
        return Control::pointInside(point);
    // Negative insets grow the rect: -10 on every side lets a 44-point-square button take touches
    // up to 10 points beyond each edge.
    return bounds().inset(e).contains(point);
}

void Button::layoutSubviews()
{
    const Rect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    // Each part is hidden when it has nothing to show.
    imageView_->setHidden(!imageView_->image());
    titleLabel_->setFrame(titleRectForContentRect(content));
    titleLabel_->setHidden(titleLabel_->text().empty());
    // A font set straight on the label changes this button's natural size too.
    const Size title = titleSize();
    if (title != laidOutTitle_) {
        laidOutTitle_ = title;
        invalidateIntrinsicContentSize();
    }
}

double Button::imageAlpha(const PerState<ImagePtr>& images) const
{
    const unsigned s = state();
    // Dims only when the button is disabled and the map has no entry for this exact state, meaning
    // the picture shown is a fallback; an image stored for the disabled state shows at full
    // opacity.
    return (s & ControlState::Disabled) && !images.contains(s) ? DisabledImageAlpha : 1;
}

void Button::draw(Canvas& canvas, const Rect&)
{
    // Drawn into backgroundRectForBounds, which a subclass may override, with the same disabled
    // dimming as the image.
    if (ImagePtr background = currentBackgroundImage())
        canvas.drawImage(*background, backgroundRectForBounds(bounds()), imageAlpha(backgroundImages_));
}

} // namespace kit
