#pragma once
// A zoomed picture shows its own detail. The viewers hold a picture decoded for the screen; zoomed
// further than its pixels go, what shows of it is decoded again from the picture's bytes (the image
// cache's disk copy) at the pixels the screen shows it with, and laid over the picture where it
// belongs, zooming with it. The detail and the bytes go once the picture's own pixels suffice again,
// and with the viewer. Main loop only.
#include "kit/graphics/Image.h"

#include <memory>
#include <string>

namespace kit {
class ImageView;
class ScrollView;
} // namespace kit

class SharpZoom {
public:
    SharpZoom() = default;
    SharpZoom(const SharpZoom&) = delete;
    SharpZoom& operator=(const SharpZoom&) = delete;
    ~SharpZoom() { dropDetail(); }

    // The view showing the picture, which the scroll view zooms (itself or a view holding it), the
    // picture it shows, and the image cache's key for the picture's bytes.
    void setPicture(const std::shared_ptr<kit::ImageView>& imageView, kit::ImagePtr picture, std::string key);
    // After a zoom or a scroll has ended: the detail of what shows now, or none when the picture's
    // own pixels suffice. A newer one replaces one still on its way.
    void update(kit::ScrollView& scrollView);
    // The viewer closes: the detail, the bytes and the picture go, and work on its way is dropped.
    void stop();

private:
    struct Request;
    void dropDetail();
    void fetchBytes(const std::shared_ptr<Request>& request);
    void decode(const std::shared_ptr<Request>& request);

    std::weak_ptr<kit::ImageView> imageView_;
    kit::ImagePtr picture_;
    std::string key_;
    std::shared_ptr<const std::string> bytes_;
    std::shared_ptr<kit::ImageView> detail_;
    // The request under way; a newer one, or dropping the detail, drops it, and its answer is then ignored.
    std::shared_ptr<Request> current_;
};
