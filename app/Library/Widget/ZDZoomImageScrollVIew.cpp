/*
 * Zooms the view it holds weakly and hands the end of each zoom, drag, deceleration or scroll
 * animation to its SharpZoom. layoutSubviews then centres that view on any axis where it is
 * smaller than the bounds.
 */
#include "app/Library/Widget/ZDZoomImageScrollVIew.h"

#include "kit/foundation/BindWeak.h"
#include "kit/ui/controls/ImageView.h"

#include <cmath>

// The delegate is set only after the shared_ptr owns the view, as sharedFrom needs.
std::shared_ptr<ZDZoomImageScrollVIew> ZDZoomImageScrollVIew::initWithFrame(const kit::Rect& frame)
{
    std::shared_ptr<ZDZoomImageScrollVIew> view(new ZDZoomImageScrollVIew(frame));
    view->becomeOwnDelegate();
    return view;
}

ZDZoomImageScrollVIew::ZDZoomImageScrollVIew(const kit::Rect& frame) : kit::ScrollView(frame)
{
}

void ZDZoomImageScrollVIew::becomeOwnDelegate()
{
    setDelegate(kit::sharedFrom(this));
}

void ZDZoomImageScrollVIew::setDisableCenterImageView(bool disable)
{
    disableCenterImageView_ = disable;
    if (!disable)
        setNeedsLayout();
}

void ZDZoomImageScrollVIew::setZoomLimits(kit::Size picture, double fittedWidth)
{
    // e is how many times the picture's width exceeds the fitted width: 1200 / 375 gives 3.2, so
    // the range is 1 to 4.2; 300 / 375 gives 0.8, so the range is 0.8 to 2.
    const double e = picture.width / fittedWidth;
    setMaximumZoomScale(e > 1 ? e + 1 : 2);
    setMinimumZoomScale(e > 1 ? 1 : e);
}

void ZDZoomImageScrollVIew::scrollViewDidEndDragging(kit::ScrollView&, bool willDecelerate)
{
    // A drag that will decelerate updates when the deceleration ends instead.
    if (!willDecelerate)
        sharpZoom_.update(*this);
}

void ZDZoomImageScrollVIew::layoutSubviews()
{
    if (disableCenterImageView_)
        return;
    kit::ScrollView::layoutSubviews();
    kit::View* view = zoomView();
    if (!view)
        return;
    const kit::Size outer = bounds().size;
    const kit::Rect frame = view->frame();
    // Halves in single precision, as the platform's drawing works.
    const double x = outer.width > frame.width() ? std::floor(float(outer.width - frame.width()) / 2.0f) : 0;
    const double y = outer.height > frame.height() ? std::floor(float(outer.height - frame.height()) / 2.0f) : 0;
    const kit::Rect centred{x, y, frame.width(), frame.height()};
    if (centred != frame)
        view->setFrame(centred);
}

kit::Rect ZDFittedRect(kit::Size picture, kit::Size area)
{
    return kit::ImageView::placement(picture, {0, 0, area.width, area.height}, kit::ContentMode::ScaleAspectFit);
}
