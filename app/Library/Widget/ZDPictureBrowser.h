#pragma once
// One picture full screen: it grows out of the view the user tapped (the start view) over a dimmed
// screen, zooms by pinch and double tap, and on a single tap shrinks back into the start view and
// goes. The picture is one the caller has, or the image loader's cached or downloaded one (with a
// progress ring). It lives in a window of its own at the alert level and keeps itself alive while
// open: callers make it, show it and let it go.
#include "app/Library/Widget/ZDZoomImageScrollVIew.h"
#include "kit/graphics/Image.h"
#include "kit/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class CircularProgressView;
class GestureRecognizer;
class ImageView;
class Window;
} // namespace kit

class ZDPictureBrowser : public kit::View {
public:
    static constexpr double animationDuration = 0.4;

    // Builds the viewer and its window without showing them. The address is the full-size
    // picture's, as converToURL made it; none when the caller has the picture itself.
    static std::shared_ptr<ZDPictureBrowser> initWithStartView(
        std::shared_ptr<kit::View> startView, kit::ImagePtr placeholder, std::optional<std::string> imgUrl);

    // The picture to show, with no lookup or download; set before show().
    void setDisPlayedImage(kit::ImagePtr image) { disPlayedImage_ = std::move(image); }
    void show();

    const kit::ImagePtr& disPlayedImage() const { return disPlayedImage_; }
    kit::ImageView& imageView() const { return *imageView_; }
    kit::View& zoomView() const { return *zoomView_; }
    kit::View& backGroundView() const { return *backGroundView_; }
    ZDZoomImageScrollVIew& scrollView() const { return *scrollView_; }
    kit::CircularProgressView& progressView() const { return *progressView_; }
    // The viewer's own window until it has closed.
    kit::Window* keyWindow() const { return keyWindow_.get(); }

private:
    ZDPictureBrowser(std::shared_ptr<kit::View> startView, kit::ImagePtr placeholder, std::optional<std::string> url);
    void build();
    void showResultImage(kit::ImagePtr image);
    void showDownLoadAnimation();
    void loadPicture();
    void downloadCompleted(const kit::ImagePtr& image);
    void doubleTap(kit::GestureRecognizer& tap);
    void close();
    void clearBrowser();

    std::shared_ptr<kit::ImageView> imageView_;
    kit::ImagePtr disPlayedImage_;
    std::shared_ptr<kit::View> backGroundView_;
    std::shared_ptr<kit::View> zoomView_;
    std::shared_ptr<ZDZoomImageScrollVIew> scrollView_;
    std::shared_ptr<kit::CircularProgressView> progressView_;
    std::string url_;
    std::shared_ptr<kit::Window> keyWindow_;
    std::weak_ptr<kit::View> startView_;
    kit::ImagePtr placeHolder_;
};
