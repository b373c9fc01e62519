#include "kit/ui/controls/SearchBar.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/TextField.h"

namespace kit {
namespace {

constexpr double kFieldInset = 8;
constexpr double kFieldHeight = 28;

// A grey magnifier, 14 x 14 points, with room on its right before the text.
ImagePtr magnifier()
{
    static const ImagePtr image = [] {
        const Color grey{0.56, 0.56, 0.58, 1};
        Canvas canvas({22, 14}, Screen::main().scale());
        Path ring;
        ring.addArc({6, 6}, 4.5, 0, 6.2832, false);
        ring.lineWidth = 1.5;
        canvas.stroke(ring, grey);
        Path handle;
        handle.moveTo({9.5, 9.5});
        handle.lineTo({13, 13});
        handle.lineWidth = 1.5;
        canvas.stroke(handle, grey);
        return std::make_shared<Image>(canvas.image());
    }();
    return image;
}

} // namespace

// The field's delegate, speaking for the bar to the bar's delegate.
class SearchBar::Relay : public TextFieldDelegate {
public:
    explicit Relay(SearchBar& bar) : bar_(bar) {}

    bool textFieldShouldBeginEditing(TextField&) override
    {
        auto d = bar_.delegate();
        return !d || d->searchBarShouldBeginEditing(bar_);
    }
    bool textFieldShouldEndEditing(TextField&) override
    {
        auto d = bar_.delegate();
        return !d || d->searchBarShouldEndEditing(bar_);
    }
    bool textFieldShouldReturn(TextField&) override
    {
        if (auto d = bar_.delegate())
            d->searchBarSearchButtonClicked(bar_);
        return false;
    }

private:
    SearchBar& bar_;
};

SearchBar::SearchBar(const Rect& frame)
    : View(frame), field_(std::make_shared<TextField>()), relay_(std::make_shared<Relay>(*this))
{
    setBackgroundColor(Color{0.79, 0.79, 0.81, 1});
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setBackgroundColor(Color::white(1));
    field_->setFont(Font::systemFont(14));
    field_->setReturnKeyType(ReturnKeyType::Search);
    field_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field_->setLeftView(std::make_shared<ImageView>(magnifier()));
    field_->setLeftViewMode(TextFieldViewMode::Always);
    field_->setDelegate(relay_);
    field_->addTarget(
        [this](Control&) {
            if (auto d = delegate())
                d->searchBarTextDidChange(*this, field_->text());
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

bool SearchBar::isEditing() const
{
    return field_->isEditing();
}

bool SearchBar::resignFirstResponder()
{
    return field_->resignFirstResponder();
}

void SearchBar::layoutSubviews()
{
    const Rect b = bounds();
    field_->setFrame({kFieldInset, (b.height() - kFieldHeight) / 2, b.width() - 2 * kFieldInset, kFieldHeight});
}

} // namespace kit
