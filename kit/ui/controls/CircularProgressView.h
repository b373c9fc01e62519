#pragma once
// A ring that fills clockwise from the top as progress goes from 0 to 1 (download progress).
#include "kit/ui/View.h"

namespace kit {

class CircularProgressView : public View {
public:
    explicit CircularProgressView(const Rect& frame = {});

    double progress() const { return progress_; }
    // From 0 to 1. Like every animation here, an animated change shows its end at once.
    void setProgress(double progress, bool animated = false);
    double thickness() const { return thickness_; }
    void setThickness(double points);
    Color trackTintColor() const { return trackTint_; }
    void setTrackTintColor(Color color);
    Color progressTintColor() const { return progressTint_; }
    void setProgressTintColor(Color color);

    void draw(Canvas& canvas, const Rect& rect) override;

private:
    double progress_ = 0;
    double thickness_ = 4;
    Color trackTint_ = Color::white(1, 0.3);
    Color progressTint_ = Color::white(1);
};

} // namespace kit
