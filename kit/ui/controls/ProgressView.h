#pragma once
// A progress bar: a track across the width with the done part in the tint colour from the left.
#include "kit/ui/View.h"

#include <optional>

namespace kit {

class ProgressView : public View {
public:
    explicit ProgressView(const Rect& frame = {});

    // From 0 to 1; values outside are cut to it. An animated change shows its end at once.
    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = false);
    // The done part: the tint colour unless set.
    Color progressTintColor() const { return progressTint_ ? *progressTint_ : tintColor(); }
    void setProgressTintColor(Color color);
    Color trackTintColor() const { return trackTint_; }
    void setTrackTintColor(Color color);

    Size intrinsicContentSize() const override { return {NoIntrinsicMetric, 2}; }
    void draw(Canvas& canvas, const Rect& rect) override;

private:
    double progress_ = 0;
    std::optional<Color> progressTint_;
    Color trackTint_ = Color::white(0.72);
};

} // namespace kit
