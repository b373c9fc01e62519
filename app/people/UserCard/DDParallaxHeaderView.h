#pragma once
// A table header made from one picture: pulling the table down stretches the picture over the room
// above the header; pushing it up slides the picture at half the scroll speed while a blurred copy
// fades in. The table's owner passes every content offset to layoutHeaderViewForScrollViewOffset.
#include "kit/graphics/Image.h"
#include "kit/ui/View.h"

#include <memory>

namespace kit {
class ImageView;
}

class DDParallaxHeaderView : public kit::View {
public:
    static std::shared_ptr<DDParallaxHeaderView> parallaxHeaderViewWithImage(kit::ImagePtr image, kit::Size size);

    void layoutHeaderViewForScrollViewOffset(kit::Point offset);

    const std::shared_ptr<kit::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<kit::ImageView>& blurView() const { return blurView_; }

private:
    explicit DDParallaxHeaderView(kit::Size size);
    void build(kit::ImagePtr image);

    kit::Size size_;
    // The pictures sit in a clipping container, so the cover's own subviews stay where they are.
    std::shared_ptr<kit::View> pictureBox_;
    std::shared_ptr<kit::ImageView> imageView_;
    std::shared_ptr<kit::ImageView> blurView_;
};
