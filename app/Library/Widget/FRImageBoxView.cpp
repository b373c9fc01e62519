/*
 * Lays out thumbnail tiles for a list of picture models and opens a photo browser on a tap.
 * setImgModelArray loads each thumbnail into a tile, reused by index from imgBtns_, and placeTile
 * constrains it. Tile centres are fractions of the block's centre. intrinsicContentSize gives the
 * block's size from the picture count and preferredMaxLayoutWidth.
 */
#include "app/Library/Widget/FRImageBoxView.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "app/Library/Widget/ZDGroupPhotoBrowser.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/SystemNotices.h"

#include <cmath>

namespace {

// A third as the layout engine multiplies it, in single precision.
float thirds(int count)
{
    return float(count) / 3.0f;
}

} // namespace

FRImageBoxView::FRImageBoxView(const kit::Rect& frame)
    : kit::View(frame),
      orientation_(kit::NotificationCenter::defaultCenter().addObserver(kit::DeviceOrientationDidChangeNotification,
          [this](const kit::Notification&) { invalidateIntrinsicContentSize(); }))
{
    setBackgroundColor({0, 0, 0, 0});
}

void FRImageBoxView::setImgModelArray(std::vector<std::shared_ptr<FRImageItemModel>> items)
{
    imgModelArray_ = std::move(items);
    // All tiles leave the view first; only the first count are added back, so extra tiles stay
    // made but off screen.
    for (const auto& tile : imgBtns_)
        tile->removeFromSuperview();
    for (std::size_t i = 0; i < imgModelArray_.size(); ++i) {
        // A tile is made only when the list grows past those already made; each pass adds at most
        // one.
        if (i == imgBtns_.size())
            imgBtns_.push_back(makeTile(int(i)));
        kit::ImageView& tile = *imgBtns_[i];
        auto thumb = NSString::converToURL(imgModelArray_[i]->thumbUrl);
        // One picture alone is shown larger than a tile.
        kit::setImageWithURL(tile, thumb ? thumb->string() : std::string(), nullptr,
            imgModelArray_.size() > 1 ? kit::ImageLoadOptions::Tile : kit::ImageLoadOptions::None);
        addSubview(imgBtns_[i]);
        placeTile(tile, i);
    }
    invalidateIntrinsicContentSize();
}

std::shared_ptr<kit::ImageView> FRImageBoxView::makeTile(int position)
{
    auto tile = std::make_shared<kit::ImageView>();
    tile->setBackgroundColor(UIColor::dd_placeHolderColor());
    tile->setContentMode(kit::ContentMode::ScaleAspectFill);
    tile->setClipsToBounds(true);
    tile->setContentCompressionResistancePriority(249, kit::LayoutAxis::Horizontal);
    tile->setContentCompressionResistancePriority(249, kit::LayoutAxis::Vertical);
    tile->setUserInteractionEnabled(true);
    // The tag is the tile's index, which the tap uses to pick the first picture to show; reusing
    // tiles by index keeps the tag correct.
    tile->setTag(position);
    // The block keeps its tiles, so the tile's recogniser never outlives it.
    UIView::dd_addTapgestureWithTarget(*tile, [this](kit::GestureRecognizer& tap) { openViewer(tap.view()->tag()); });
    return tile;
}

// Centres are multiples of the block's centre; the block's own size comes from its intrinsic size.
void FRImageBoxView::placeTile(kit::ImageView& tile, std::size_t i)
{
    const double h = halfBtnSpacing_;
    const std::size_t n = imgModelArray_.size();
    kit::remakeConstraints(tile, [&](kit::ConstraintMaker& make) {
        if (n == 1) {
            // A single tile fills the block less h on each side; the block's size comes from the
            // picture's limited size.
            make.width().equalTo(widthAnchor()).offset(-2 * h);
            make.height().equalTo(heightAnchor()).offset(-2 * h);
            make.leading().equalTo(leadingAnchor()).offset(h);
            make.center().equalTo(*this);
        } else if (n == 4) {
            // Four pictures use fixed 100-point tiles centred at a quarter and three quarters of
            // the block each way; 0 and 1 form the top row, 0 and 2 the left column.
            make.size().equalTo(kit::Size{100, 100});
            make.centerX().equalTo(centerXAnchor()).multipliedBy(i % 2 == 0 ? 0.5 : 1.5);
            make.centerY().equalTo(centerYAnchor()).multipliedBy(i <= 1 ? 0.5 : 1.5);
        } else {
            // Three columns, and as many rows as the pictures need, so that no tile covers another.
            const std::size_t row = i / 3, column = i % 3;
            make.width().equalTo(widthAnchor()).multipliedBy(thirds(1)).offset(-2 * h);
            make.height().equalTo(tile.widthAnchor());
            // Example: columns 0, 1 and 2 get multipliers 1/3, 1 and 5/3 of the centre, that is
            // 1/6, 1/2 and 5/6 of the width; with 2 rows the vertical centres fall at 1/4 and 3/4
            // of the height.
            make.centerX().equalTo(centerXAnchor()).multipliedBy(thirds(int(2 * column + 1)));
            make.centerY().equalTo(centerYAnchor()).multipliedBy(float(2 * row + 1) / float(rows()));
        }
    });
}

kit::Size FRImageBoxView::intrinsicContentSize() const
{
    const double h = halfBtnSpacing_;
    const double width = preferredMaxLayoutWidth_;
    switch (imgModelArray_.size()) {
    case 0:
        return {0, 0};
    case 1: {
        const FRImageItemModel& item = *imgModelArray_.front();
        const kit::Size fitted = limitedSizeWithSize({item.width(), item.height()}, 150);
        return {fitted.width + 2 * h, fitted.height + 2 * h};
    }
    case 4:
        // Two 100-point tiles plus four half-gaps each way, so 208 by 208 when h is 2.
        return {4 * h + 200, 4 * h + 200};
    default: {
        // Example: a width of 300 and h of 2 give tiles of 96, and for five pictures (2 rows) a
        // height of 2 × 100 = 200.
        const double tile = (width - 6 * h) / 3;
        return {width, double(rows()) * (tile + 2 * h)};
    }
    }
}

kit::Size FRImageBoxView::limitedSizeWithSize(kit::Size size, double maxLimit)
{
    if (size.width <= maxLimit && size.height <= maxLimit)
        return size;
    // Example: 300 × 200 with a limit of 150 has ratio 1.5 and gives 150 × 100; 200 × 400 gives 75
    // × 150.
    const double ratio = size.width / size.height;
    const kit::Size limited = ratio > 1 ? kit::Size{maxLimit, maxLimit / ratio} : kit::Size{ratio * maxLimit, maxLimit};
    return {std::ceil(float(limited.width)), std::ceil(float(limited.height))};
}

std::vector<std::shared_ptr<ZDPhotoModel>> FRImageBoxView::photoObjs() const
{
    std::vector<std::shared_ptr<ZDPhotoModel>> photos;
    for (std::size_t i = 0; i < imgModelArray_.size(); ++i) {
        auto photo = std::make_shared<ZDPhotoModel>();
        // Each viewer page starts from its tile and that tile's current image, then loads the
        // model's url rather than the thumbUrl shown in the tile.
        photo->startView = imgBtns_[i];
        photo->holderImage = imgBtns_[i]->image();
        photo->url = imgModelArray_[i]->url;
        photos.push_back(std::move(photo));
    }
    return photos;
}

void FRImageBoxView::openViewer(int position) const
{
    if (auto browser = ZDGroupPhotoBrowser::initWithPhotos(photoObjs()))
        browser->showWithIndex(std::size_t(position));
}
