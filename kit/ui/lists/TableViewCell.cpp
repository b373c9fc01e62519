/*
 * Builds and lays out a table row. The text label, detail label and image view are made on demand
 * inside contentView, while the accessory, separator and delete button are direct subviews of the
 * cell. Calls that change placement only mark the cell for layout. layoutSubviews then sizes the
 * delete button, contentView and accessory from the right edge, puts the separator at the bottom,
 * and passes contentView's bounds to layoutStandardViews, which places the standard views by
 * style. The selection state is copied to every nested image view.
 */
#include "kit/ui/lists/TableViewCell.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Screen.h"
#include "kit/ui/lists/TableView.h"
#include "kit/ui/lists/detail/TableIndexStrip.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

constexpr Color detailGrey{0.56, 0.56, 0.58, 1};
constexpr Color chevronGrey{0.78, 0.78, 0.8, 1};
constexpr Color selectedGrey{0.85, 0.85, 0.85, 1};
constexpr Color deleteRed{1, 0.23, 0.19, 1};

// A pressed row shows the highlighted pictures of the image views it holds.
void highlightImages(View& view, bool on)
{
    // Recurses through every descendant, so image views nested in custom subviews of contentView
    // switch too, not only direct children.
    for (const auto& child : view.subviews()) {
        if (auto* image = dynamic_cast<ImageView*>(child.get()))
            image->setHighlighted(on);
        highlightImages(*child, on);
    }
}

// The chevron or checkmark at a row's right edge.
class Accessory : public View {
public:
    // The accessory takes no input, so touches on it fall through to the cell.
    explicit Accessory(TableViewCellAccessoryType type) : type_(type) { setUserInteractionEnabled(false); }

    void draw(Canvas& canvas, const Rect&) override
    {
        // Both glyphs are drawn from the centre of the bounds, so they stay centred in whatever
        // frame layoutSubviews gives, normally accessoryWidth (33) wide and the full row height.
        const Point c = bounds().center();
        Path path;
        // The chevron's tip sits 4 points right of centre, with arms 6.5 above and below, in a
        // fixed grey. Every other type drawn here is the checkmark, which follows the tint colour;
        // None never creates an Accessory.
        if (type_ == TableViewCellAccessoryType::DisclosureIndicator) {
            path.moveTo({c.x - 2.5, c.y - 6.5});
            path.lineTo({c.x + 4, c.y});
            path.lineTo({c.x - 2.5, c.y + 6.5});
            path.lineWidth = 2;
            canvas.stroke(path, chevronGrey);
        } else {
            path.moveTo({c.x - 7, c.y});
            path.lineTo({c.x - 2, c.y + 5});
            path.lineTo({c.x + 7, c.y - 5.5});
            path.lineWidth = 2;
            canvas.stroke(path, tintColor());
        }
    }

private:
    TableViewCellAccessoryType type_;
};

} // namespace

// Starts at 320 by 44 until the table sizes it. The separator starts hidden and is inset by the
// 15-point left margin until setSeparator changes it.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : ListCell({0, 0, 320, 44}),
      style_(style),
      separatorView_(std::make_shared<View>()),
      separatorInsets_{0, margin, 0, 0}
{
    setReuseIdentifier(std::move(reuseIdentifier));
    setBackgroundColor({1, 1, 1, 1});
    separatorView_->setHidden(true);
    separatorView_->setUserInteractionEnabled(false);
    addSubview(separatorView_);
}

TableViewCell::~TableViewCell() = default;

// The label is created and added to contentView on the first call only, and later calls return the
// same label. setNeedsLayout lets the next pass place it.
Label* TableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_.get();
}

Label* TableViewCell::detailTextLabel()
{
    // The Default style returns null on every call and never creates a detail label. Subtitle gets
    // a 12-point font for the line under the text; Value1 gets a 17-point, right-aligned one.
    if (style_ == TableViewCellStyle::Default)
        return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setTextColor(detailGrey);
        detailTextLabel_->setFont(Font::systemFont(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
        if (style_ == TableViewCellStyle::Value1)
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        contentView()->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_.get();
}

ImageView* TableViewCell::imageView()
{
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        imageView_->setContentMode(ContentMode::Center);
        contentView()->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_.get();
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    // Returning early when the type is unchanged avoids rebuilding the same accessory view.
    if (type == accessoryType_)
        return;
    accessoryType_ = type;
    // The old view leaves the hierarchy before a new one is added. With None no view remains, and
    // layout then gives contentView the freed 33 points.
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_.reset();
    if (type != TableViewCellAccessoryType::None) {
        accessoryView_ = std::make_shared<Accessory>(type);
        addSubview(accessoryView_);
    }
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    selectionStyle_ = style;
    // The background is refreshed at once, so switching to None while selected drops the grey
    // without waiting for a state change.
    updateSelectedBackground();
}

bool TableViewCell::showsSelectedBackground() const
{
    return ListCell::showsSelectedBackground() && selectionStyle_ != TableViewCellSelectionStyle::None;
}

std::shared_ptr<View> TableViewCell::makeSelectedBackground() const
{
    auto grey = std::make_shared<View>();
    grey->setBackgroundColor(selectedGrey);
    return grey;
}

void TableViewCell::updateSelectedBackground()
{
    ListCell::updateSelectedBackground();
    // Image highlighting follows the grey background exactly, so with style None images never
    // highlight.
    highlightImages(*contentView(), showsSelectedBackground());
}

void TableViewCell::prepareForReuse()
{
    ListCell::prepareForReuse();
    // A reused cell must not keep the delete button of the row it showed before.
    hideDeleteConfirmation();
}

void TableViewCell::setSeparator(TableViewCellSeparatorStyle style, Color color, const EdgeInsets& insets)
{
    separatorView_->setHidden(style == TableViewCellSeparatorStyle::None);
    separatorView_->setBackgroundColor(color);
    // Only a change of insets moves the separator frame, so only then is a layout pass requested.
    if (insets != separatorInsets_) {
        separatorInsets_ = insets;
        setNeedsLayout();
    }
}

void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> pressed)
{
    // Any earlier button is removed first, so a cell holds at most one delete button.
    hideDeleteConfirmation();
    deleteButton_ = std::make_shared<Button>(ButtonType::Custom);
    deleteButton_->setBackgroundColor(deleteRed);
    deleteButton_->setTitle(title, ControlState::Normal);
    deleteButton_->addTarget([pressed = std::move(pressed)](Control&) { pressed(); }, ControlEvents::TouchUpInside);
    addSubview(deleteButton_);
    setNeedsLayout();
    // Layout runs at once, so the row slides left in the same pass the button appears.
    layoutIfNeeded();
}

void TableViewCell::hideDeleteConfirmation()
{
    if (!deleteButton_)
        return;
    deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    setNeedsLayout();
}

void TableViewCell::layoutSubviews()
{
    const Rect b = bounds();
    // One device pixel in points: on a scale-2 screen this is 0.5.
    const double hairline = 1 / Screen::main().scale();
    const bool separator = !separatorView_->isHidden();
    // A visible separator keeps the bottom hairline free. For example, 44 - 0.5 gives 43.5 for the
    // button, content and accessory.
    const double height = std::max(0.0, b.height() - (separator ? hairline : 0));

    // The delete button takes the right end; the rest of the row moves left by its width.
    double shift = 0;
    if (deleteButton_) {
        // The button is its title width rounded up plus 30. A 47.2-point title gives 48 + 30 = 78,
        // placed at x = width - 78.
        shift = std::ceil(deleteButton_->intrinsicContentSize().width) + 30;
        deleteButton_->setFrame({b.width() - shift, 0, shift, height});
    }
    // The table's section index covers the right end of the row: content and accessory keep clear.
    const auto* table = dynamic_cast<const TableView*>(superview());
    const double index = table && table->sectionIndexView() ? TableIndexStrip::width : 0;
    const double accessory = accessoryView_ ? accessoryWidth : 0;
    // contentView slides left by the button's width and loses the index and accessory widths. For
    // example, in a 320-point row with an accessory, no index and a 78-point button, contentView
    // is 287 wide at x = -78.
    contentView()->setFrame({-shift, 0, std::max(0.0, b.width() - index - accessory), height});
    if (accessoryView_)
        accessoryView_->setFrame({b.width() - index - accessory - shift, 0, accessory, height});
    layoutBackgrounds();
    // The separator spans the row between its left and right insets, clamped at zero width, on the
    // bottom hairline.
    separatorView_->setFrame({separatorInsets_.left, b.height() - hairline,
        std::max(0.0, b.width() - separatorInsets_.left - separatorInsets_.right), hairline});
    // The standard views are placed in contentView's own coordinates, so the slide needs no extra
    // offset.
    layoutStandardViews(contentView()->bounds());
}

void TableViewCell::layoutStandardViews(const Rect& area)
{
    // An image view counts only when it holds an image. It is centred vertically at its natural
    // size and pushes the text right: a 29-point image at x 15 starts the text at 59.
    double x = margin;
    if (imageView_ && imageView_->image()) {
        const Size size = imageView_->intrinsicContentSize();
        imageView_->setFrame({x, (area.height() - size.height) / 2, size.width, size.height});
        x += size.width + margin;
    }
    const double right = area.width() - margin;
    // A detail label with empty text falls through to the single-line layout below.
    const bool hasDetail = detailTextLabel_ && !detailTextLabel_->text().empty();
    if (style_ == TableViewCellStyle::Subtitle && hasDetail) {
        const double textHeight = textLabel_ ? textLabel_->intrinsicContentSize().height : 0;
        const double detailHeight = detailTextLabel_->intrinsicContentSize().height;
        // Text and detail are stacked and centred as a pair. In a 44-point row with heights 20 and
        // 15, the text starts at 4.5 and the detail at 24.5.
        const double top = (area.height() - textHeight - detailHeight) / 2;
        if (textLabel_)
            textLabel_->setFrame({x, top, std::max(0.0, right - x), textHeight});
        detailTextLabel_->setFrame({x, top + textHeight, std::max(0.0, right - x), detailHeight});
        return;
    }
    if (style_ == TableViewCellStyle::Value1 && hasDetail) {
        // The detail keeps its natural width, capped to the free space, and the text gets what is
        // left minus a 6-point gap.
        const double detailWidth = std::min(detailTextLabel_->intrinsicContentSize().width, std::max(0.0, right - x));
        detailTextLabel_->setFrame({right - detailWidth, 0, detailWidth, area.height()});
        if (textLabel_)
            textLabel_->setFrame({x, 0, std::max(0.0, right - detailWidth - 6 - x), area.height()});
        return;
    }
    // In every other case the detail label gets an empty frame, so it takes no room.
    if (detailTextLabel_)
        detailTextLabel_->setFrame({});
    if (textLabel_)
        textLabel_->setFrame({x, 0, std::max(0.0, right - x), area.height()});
}

} // namespace kit
