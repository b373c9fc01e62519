/*
 * Sweeps a white band across a clipped container. restart drops the band's animations and then,
 * when shimmering with a width and a positive speed, fades the band in. It then starts a repeating
 * linear move from left of the bounds to past their right edge. Changes to shimmering, opacity,
 * speed or size each call restart.
 */
#include "kit/ui/controls/ShimmeringView.h"

namespace kit {

ShimmeringView::ShimmeringView(const Rect& frame) : View(frame), band_(std::make_shared<View>())
{
    setClipsToBounds(true);
    band_->setBackgroundColor(Color::white(1));
    band_->setHidden(true);
    band_->setUserInteractionEnabled(false);
    addSubview(band_);
}

void ShimmeringView::setContentView(std::shared_ptr<View> content)
{
    if (content_)
        content_->removeFromSuperview();
    content_ = std::move(content);
    if (content_) {
        // Placed below the band, so the band sweeps over the content.
        insertSubviewBelow(content_, *band_);
        content_->setFrame(bounds());
    }
}

void ShimmeringView::setShimmering(bool shimmering)
{
    if (shimmering == shimmering_)
        return;
    shimmering_ = shimmering;
    restart();
}

void ShimmeringView::setShimmeringOpacity(double opacity)
{
    opacity_ = opacity;
    restart();
}

void ShimmeringView::setShimmeringSpeed(double speed)
{
    speed_ = speed;
    restart();
}

void ShimmeringView::layoutSubviews()
{
    if (content_)
        content_->setFrame(bounds());
}

void ShimmeringView::sizeDidChange(Size oldSize)
{
    View::sizeDidChange(oldSize);
    restart();
}

void ShimmeringView::restart()
{
    band_->removeAllAnimations();
    const Rect b = bounds();
    const double bandWidth = b.height() * 2;
    band_->setHidden(!shimmering_ || b.width() <= 0 || speed_ <= 0);
    if (band_->isHidden())
        return;
    // The band starts left of the content and leaves it on the right.
    band_->setFrame({-bandWidth, 0, bandWidth, b.height()});
    band_->setAlpha(0);
    View::animate(beginFade_, [&] { band_->setAlpha(opacity_); });
    // Duration is distance over speed. A view 300 wide and 20 high has a 40-point band, travels
    // 340 points, and takes about 1.48 s per sweep at 230.
    View::animate((b.width() + bandWidth) / speed_, 0, AnimationOptions::Repeat | AnimationOptions::CurveLinear, [&] {
        band_->setFrame({b.width(), 0, bandWidth, b.height()});
    });
}

} // namespace kit
