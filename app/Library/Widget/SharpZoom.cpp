#include "app/Library/Widget/SharpZoom.h"

#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/ImageRegion.h"
#include "kit/imagecache/ImageCache.h"
#include "kit/imagecache/PictureWork.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Screen.h"

#include <optional>

namespace {

// A little of the picture around what shows, so that a small scroll stays sharp.
constexpr double margin = 0.1;

// One region at a time, so that a quick run of zooms holds one region's pixels, not several.
kit::DispatchQueue& regionDecodes()
{
    // Deliberately leaked, as the global queue: it lives for the process.
    static auto* lane = new std::shared_ptr<kit::DispatchQueue>(kit::DispatchQueue::serial("app.sharpzoom"));
    return **lane;
}

} // namespace

struct SharpZoom::Request {
    kit::Rect region; // in the image view's bounds
    kit::Rect placed; // where the picture lies in them
    double pixelsPerPoint = 1; // the screen's pixels for each of the image view's points, zoomed
    kit::InFlight inFlight; // a script waiting for the screen waits for the detail too
    kit::Cancellable work; // the picture work account's bytes, asked for before the decode
};

void SharpZoom::setPicture(const std::shared_ptr<kit::ImageView>& imageView, kit::ImagePtr picture, std::string key)
{
    dropDetail();
    imageView_ = imageView;
    picture_ = std::move(picture);
    key_ = std::move(key);
}

void SharpZoom::update(kit::ScrollView& scrollView)
{
    auto imageView = imageView_.lock();
    if (!imageView || !picture_ || key_.empty() || imageView->bounds().isEmpty())
        return dropDetail();
    const kit::Rect bounds = imageView->bounds();
    const kit::Rect shown = imageView->convertRect(bounds, &scrollView);
    const double pixelsPerPoint = shown.width() * kit::Screen::main().scale() / bounds.width();
    const kit::Rect placed = kit::ImageView::placement(picture_->size(), bounds, kit::ContentMode::ScaleAspectFill);
    const double heldPixelsPerPoint = picture_->size().width * picture_->scale() / placed.width();
    if (pixelsPerPoint <= heldPixelsPerPoint)
        return dropDetail();
    const kit::Rect visible = scrollView.convertRect(scrollView.bounds(), imageView.get()).intersection(bounds);
    if (visible.isEmpty())
        return dropDetail();
    auto request = std::make_shared<Request>();
    request->region = visible.insetBy(-visible.width() * margin, -visible.height() * margin).intersection(bounds);
    request->placed = placed;
    request->pixelsPerPoint = pixelsPerPoint;
    current_ = request;
    if (bytes_)
        decode(request);
    else
        fetchBytes(request);
}

void SharpZoom::fetchBytes(const std::shared_ptr<Request>& request)
{
    kit::ImageCache::shared().queryDiskData(
        key_, [this, weak = std::weak_ptr<Request>(request)](std::shared_ptr<const std::string> bytes) {
            auto request = weak.lock();
            if (!request || request != current_)
                return; // cleared, or replaced: `this` may be gone with it
            if (!bytes) {
                current_.reset();
                return;
            }
            bytes_ = std::move(bytes);
            decode(request);
        });
}

void SharpZoom::decode(const std::shared_ptr<Request>& request)
{
    const std::span<const std::uint8_t> data{reinterpret_cast<const std::uint8_t*>(bytes_->data()), bytes_->size()};
    const kit::Image::Header header = kit::Image::readHeader(data);
    // From the image view's points to the picture's own pixels, and back.
    const double perPoint = double(header.width) / request->placed.width();
    const kit::Rect& r = request->region;
    const kit::Point o = request->placed.origin;
    const kit::Rect inPicture{
        (r.minX() - o.x) * perPoint, (r.minY() - o.y) * perPoint, r.width() * perPoint, r.height() * perPoint};
    const kit::Size pixels{r.width() * request->pixelsPerPoint, r.height() * request->pixelsPerPoint};
    // Counted with the rest of the picture work, so that a zoom waits while the screen's pictures decode.
    const std::int64_t cost = kit::regionDecodeBytes(header, inPicture, pixels);
    request->work = kit::PictureWork::shared().ask(cost,
        [this, weak = std::weak_ptr<Request>(request), bytes = bytes_, header, inPicture, pixels, perPoint, o](
            kit::PictureWork::Grant grant) {
            regionDecodes().async([this, weak, bytes, header, inPicture, pixels, perPoint, o, grant] {
                auto request = weak.lock();
                if (!request)
                    return; // replaced before it started
                const std::span<const std::uint8_t> data{
                    reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()};
                std::optional<kit::ImageRegion> region = kit::decodeRegion(data, header, inPicture, pixels);
                kit::Rect frame;
                if (region) {
                    const kit::Rect& c = region->covered;
                    frame = {c.minX() / perPoint + o.x, c.minY() / perPoint + o.y, c.width() / perPoint,
                        c.height() / perPoint};
                }
                request.reset(); // the main loop decides, where it is dropped
                kit::RunLoop::main().post([this, weak, region = std::move(region), frame]() mutable {
                    auto request = weak.lock();
                    if (!request || request != current_)
                        return; // cleared, or replaced: `this` may be gone with it
                    current_.reset();
                    auto imageView = imageView_.lock();
                    if (!region || !imageView)
                        return; // beyond the decoder's bounds: the picture stays as it is
                    if (!detail_) {
                        detail_ = std::make_shared<kit::ImageView>();
                        detail_->setContentMode(kit::ContentMode::ScaleToFill);
                        imageView->addSubview(detail_);
                    }
                    detail_->setFrame(frame);
                    detail_->setImage(std::make_shared<const kit::Image>(std::move(region->image)));
                });
            });
        });
}

void SharpZoom::stop()
{
    dropDetail();
    imageView_.reset();
    picture_.reset();
    key_.clear();
}

void SharpZoom::dropDetail()
{
    current_.reset();
    bytes_.reset();
    if (detail_) {
        detail_->removeFromSuperview();
        detail_.reset();
    }
}
