#pragma once
// A multi-line text view that shows a placeholder while its text is empty. The placeholder label is
// made when the view is first drawn with a placeholder, in the font the view has then; it fades out
// over 0.25 s when text arrives and back in when the text is emptied, by typing or from code.
// Typed text starts where the placeholder does.
#include "kit/foundation/Observable.h"
#include "kit/ui/controls/TextView.h"

#include <memory>
#include <string>

namespace kit {
class Label;
}

class DDPlaceHolderTextView : public kit::TextView {
public:
    static constexpr int placeHolderLabelTag = 999;
    static constexpr double fadeDuration = 0.25;
    // The placeholder's distance from the top and sides; the typed text starts at the same place.
    static constexpr double placeHolderInset = 8;

    explicit DDPlaceHolderTextView(const kit::Rect& frame = {});
    ~DDPlaceHolderTextView() override;

    // Both take effect at the next draw.
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    kit::Color placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(kit::Color color);
    // None until the first draw with a placeholder.
    kit::Label* placeHolderLabel() const { return placeHolderLabel_.get(); }

    std::string placeholderShown() const override { return placeholder_; }
    void draw(kit::Canvas& canvas, const kit::Rect& rect) override;

private:
    void textChanged();

    std::string placeholder_;
    kit::Color placeholderColor_ = kit::Color::white(2.0 / 3); // the platform's light grey
    std::shared_ptr<kit::Label> placeHolderLabel_;
    kit::ObservationToken textObservation_;
};
