#pragma once
// The spinner: twelve spokes, the brightest one turning once a second on the run loop's clock while
// it animates. Stopped, it is hidden when hidesWhenStopped (the default) and otherwise still.
#include "kit/ui/View.h"

namespace kit {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
public:
    // Sized for the style: 37 points square for WhiteLarge, 20 for the others.
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    ActivityIndicatorStyle style() const { return style_; }
    void setStyle(ActivityIndicatorStyle style);
    // White for the white styles, grey for Gray, unless set.
    Color color() const { return color_; }
    void setColor(Color color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    static Size sizeFor(ActivityIndicatorStyle style);
    Size intrinsicContentSize() const override { return sizeFor(style_); }
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    ActivityIndicatorStyle style_;
    Color color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

} // namespace kit
