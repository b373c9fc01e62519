/*
 * Wraps a rounded text field with a magnifier in a transparent bar and turns the field's events
 * into search-bar delegate calls. FieldDelegate, owned by the bar and set as the field's delegate,
 * forwards the begin and end questions and notices and the search key. An EditingChanged target
 * reports each change with the current text. Text, placeholder and first-responder calls go
 * straight to the field.
 */
#include "kit/ui/controls/SearchBar.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/TextField.h"

namespace kit {
namespace {

constexpr double kFieldHeight = 28;
constexpr double kSideInset = 8;
const Color magnifierGrey = Color::white(0.55);

// A grey magnifier, 22 x 14 points: the glass and its handle, with room before the text.
ImagePtr magnifier()
{
    // Drawn once, on the first call, at the main screen's scale at that moment, and shared by
    // every bar.
    static const ImagePtr image = [] {
        Canvas canvas({22, 14}, Screen::main().scale());
        Path glass = Path::oval({6, 1.5, 9, 9});
        glass.lineWidth = 1.5;
        canvas.stroke(glass, magnifierGrey);
        Path handle;
        handle.moveTo({13.5, 9});
        handle.lineTo({17, 12.5});
        handle.lineWidth = 1.5;
        canvas.stroke(handle, magnifierGrey);
        return std::make_shared<const Image>(canvas.image());
    }();
    return image;
}

} // namespace

class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(SearchBar& bar) : bar_(bar) {}

    // With no delegate, or one already gone, editing may begin.
    bool textFieldShouldBeginEditing(TextField&) override
    {
        auto d = bar_.delegate();
        return !d || d->searchBarShouldBeginEditing(bar_);
    }
    void textFieldDidBeginEditing(TextField&) override
    {
        if (auto d = bar_.delegate())
            d->searchBarTextDidBeginEditing(bar_);
    }
    bool textFieldShouldEndEditing(TextField&) override
    {
        auto d = bar_.delegate();
        return !d || d->searchBarShouldEndEditing(bar_);
    }
    void textFieldDidEndEditing(TextField&) override
    {
        if (auto d = bar_.delegate())
            d->searchBarTextDidEndEditing(bar_);
    }
    // The search key searches and leaves editing as it is.
    bool textFieldShouldReturn(TextField&) override
    {
        if (auto d = bar_.delegate())
            d->searchBarSearchButtonClicked(bar_);
        return false;
    }

private:
    // Refers back to the bar that owns this delegate, so it must not outlive that bar.
    SearchBar& bar_;
};

SearchBar::SearchBar(const Rect& frame)
    : View(frame), field_(std::make_shared<TextField>()), fieldDelegate_(std::make_shared<FieldDelegate>(*this))
{
    // Fully transparent, so only the field shows.
    setBackgroundColor(Color{0, 0, 0, 0});
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setFont(Font::systemFont(14));
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setLeftView(std::make_shared<ImageView>(magnifier()));
    field_->setLeftViewMode(TextFieldViewMode::Always);
    field_->setDelegate(fieldDelegate_);
    // Reads the text through text() when the event fires, so the delegate gets the field's text
    // after the edit.
    field_->addTarget(
        [this](Control&) {
            if (auto d = delegate())
                d->searchBarTextDidChange(*this, text());
        },
        ControlEvents::EditingChanged);
    addSubview(field_);
}

SearchBar::~SearchBar() = default;

const std::string& SearchBar::text() const
{
    return field_->text();
}

void SearchBar::setText(std::string text)
{
    field_->setText(std::move(text));
}

const std::string& SearchBar::placeholder() const
{
    return field_->placeholder();
}

void SearchBar::setPlaceholder(std::string placeholder)
{
    field_->setPlaceholder(std::move(placeholder));
}

bool SearchBar::becomeFirstResponder()
{
    return field_->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder()
{
    // A field that is not editing counts as success; otherwise the result is the field's.
    return !field_->isFirstResponder() || field_->resignFirstResponder();
}

bool SearchBar::isFirstResponder() const
{
    return field_->isFirstResponder();
}

Size SearchBar::sizeThatFits(Size size) const
{
    // Keeps the width offered and takes the fixed 44-point height.
    return {size.width, height};
}

void SearchBar::layoutSubviews()
{
    const Rect b = bounds();
    const double h = std::min(kFieldHeight, b.height());
    // The field is at most 28 high, centred vertically, with 8 points on each side. A bar 10 wide
    // gives it a width of 0, not -6.
    field_->setFrame({b.minX() + kSideInset, b.midY() - h / 2, std::max(0.0, b.width() - 2 * kSideInset), h});
}

} // namespace kit
