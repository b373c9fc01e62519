#include "app/people/UserCard/DDParallaxHeaderView.h"

#include "kit/ui/controls/ImageView.h"

#include <algorithm>
#include <cmath>

namespace {

// The blurred copy is the picture shrunk this many times and drawn back at full size.
constexpr double kBlurShrink = 12;

kit::ImagePtr blurredCopy(const kit::Image& image)
{
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0)
        return nullptr;
    const kit::Size small{std::max(1.0, std::ceil(image.pixelWidth() / kBlurShrink)),
        std::max(1.0, std::ceil(image.pixelHeight() / kBlurShrink))};
    return std::make_shared<const kit::Image>(image.resized(small));
}

} // namespace

std::shared_ptr<DDParallaxHeaderView> DDParallaxHeaderView::parallaxHeaderViewWithImage(
    kit::ImagePtr image, kit::Size size)
{
    std::shared_ptr<DDParallaxHeaderView> header(new DDParallaxHeaderView(size));
    header->build(std::move(image));
    return header;
}

DDParallaxHeaderView::DDParallaxHeaderView(kit::Size size) : View({0, 0, size.width, size.height}), size_(size)
{
}

void DDParallaxHeaderView::build(kit::ImagePtr image)
{
    pictureBox_ = std::make_shared<kit::View>(bounds());
    pictureBox_->setClipsToBounds(true);
    pictureBox_->setUserInteractionEnabled(false);
    addSubview(pictureBox_);
    imageView_ = std::make_shared<kit::ImageView>(pictureBox_->bounds());
    imageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
    blurView_ = std::make_shared<kit::ImageView>(pictureBox_->bounds());
    blurView_->setContentMode(kit::ContentMode::ScaleAspectFill);
    blurView_->setAlpha(0);
    if (image)
        blurView_->setImage(blurredCopy(*image));
    imageView_->setImage(std::move(image));
    pictureBox_->addSubview(imageView_);
    pictureBox_->addSubview(blurView_);
}

void DDParallaxHeaderView::layoutHeaderViewForScrollViewOffset(kit::Point offset)
{
    const double y = offset.y;
    if (y < 0) {
        // Pulled down: the picture grows upwards into the room above the header.
        pictureBox_->setFrame({0, y, size_.width, size_.height - y});
        imageView_->setFrame(pictureBox_->bounds());
        blurView_->setFrame(pictureBox_->bounds());
        blurView_->setAlpha(0);
        return;
    }
    // Pushed up: the picture moves down by half the offset inside the header, so it scrolls at half speed.
    pictureBox_->setFrame(bounds());
    imageView_->setFrame({0, y / 2, size_.width, size_.height});
    blurView_->setFrame(imageView_->frame());
    blurView_->setAlpha(size_.height > 0 ? std::min(1.0, y / size_.height) : 0);
}
