#pragma once
// A container that sweeps a light band across its content while shimmering, over and over, at a
// steady speed. The band fades in when shimmering starts. Main thread only.
#include "kit/ui/View.h"

#include <memory>

namespace kit {

class ShimmeringView : public View {
public:
    explicit ShimmeringView(const Rect& frame = {});

    // Fills the container; a new one replaces the old.
    const std::shared_ptr<View>& contentView() const { return content_; }
    void setContentView(std::shared_ptr<View> content);

    bool isShimmering() const { return shimmering_; }
    void setShimmering(bool shimmering);
    // Seconds the band takes to fade in when shimmering starts.
    double shimmeringBeginFadeDuration() const { return beginFade_; }
    void setShimmeringBeginFadeDuration(double seconds) { beginFade_ = seconds; }
    // Opacity of the swept band.
    double shimmeringOpacity() const { return opacity_; }
    void setShimmeringOpacity(double opacity);
    // Points per second.
    double shimmeringSpeed() const { return speed_; }
    void setShimmeringSpeed(double speed);

    // The band, for tests and drawing: hidden while not shimmering.
    const std::shared_ptr<View>& band() const { return band_; }

    void layoutSubviews() override;

protected:
    void sizeDidChange(Size oldSize) override;

private:
    void restart();

    std::shared_ptr<View> content_;
    std::shared_ptr<View> band_;
    bool shimmering_ = false;
    double beginFade_ = 0.1;
    double opacity_ = 0.5;
    double speed_ = 230;
};

} // namespace kit
