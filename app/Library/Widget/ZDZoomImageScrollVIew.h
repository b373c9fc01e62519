#pragma once
// A scroll view that zooms one view of its own and keeps it centred while it is smaller than the
// bounds. The picture viewers show their picture in one.
#include "app/Library/Widget/SharpZoom.h"
#include "kit/ui/lists/ScrollView.h"

#include <memory>

class ZDZoomImageScrollVIew : public kit::ScrollView, public kit::ScrollViewDelegate {
public:
    // Its own delegate, so made only here.
    static std::shared_ptr<ZDZoomImageScrollVIew> initWithFrame(const kit::Rect& frame);

    kit::View* zoomView() const { return zoomView_.lock().get(); }
    void setZoomView(const std::shared_ptr<kit::View>& view) { zoomView_ = view; }
    // While set, no layout pass at all: the viewers animate the zoom view themselves.
    bool disableCenterImageView() const { return disableCenterImageView_; }
    void setDisableCenterImageView(bool disable);

    // The limits for a picture shown fitted in a rectangle of the given width: up to one more
    // than its own size (2 at least), down to where it is no larger than it is itself.
    void setZoomLimits(kit::Size picture, double fittedWidth);

    // Its picture's own detail, once a zoom or a scroll has ended.
    SharpZoom& sharpZoom() { return sharpZoom_; }

    kit::View* viewForZoomingInScrollView(kit::ScrollView&) override { return zoomView(); }
    void scrollViewDidEndZooming(kit::ScrollView&, kit::View*, double) override { sharpZoom_.update(*this); }
    void scrollViewDidEndDragging(kit::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(kit::ScrollView&) override { sharpZoom_.update(*this); }
    void scrollViewDidEndScrollingAnimation(kit::ScrollView&) override { sharpZoom_.update(*this); }
    void layoutSubviews() override;

protected:
    explicit ZDZoomImageScrollVIew(const kit::Rect& frame);
    // For subclasses, which must be made by a factory too.
    void becomeOwnDelegate();

private:
    std::weak_ptr<kit::View> zoomView_;
    bool disableCenterImageView_ = false;
    SharpZoom sharpZoom_;
};

// The largest rectangle of the picture's proportions inside an area at the origin, centred in it.
kit::Rect ZDFittedRect(kit::Size picture, kit::Size area);
