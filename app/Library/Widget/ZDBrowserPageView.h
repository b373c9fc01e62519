#pragma once
// One page of the paged picture viewer: grows its picture out of the start view, loads it from the
// cache or the network with a progress ring, zooms it, and shrinks it back on a single tap.
#include "app/Library/Widget/ZDPhotoModel.h"
#include "app/Library/Widget/ZDZoomImageScrollVIew.h"
#include "kit/foundation/InFlight.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class CircularProgressView;
class ImageView;
} // namespace kit

class ZDBrowserPageView : public ZDZoomImageScrollVIew {
public:
    static constexpr double animationDuration = 0.3;

    static std::shared_ptr<ZDBrowserPageView> initWithFrame(const kit::Rect& frame);

    const std::shared_ptr<ZDPhotoModel>& phtotModel() const { return phtotModel_; }
    // Makes the page's image view over the start view's size, hidden, showing the placeholder.
    void setPhtotModel(std::shared_ptr<ZDPhotoModel> photo);
    // The browser's background, whose alpha the page animates; held weakly.
    void setBlackBgView(const std::shared_ptr<kit::View>& view) { blackBgView_ = view; }
    // Runs once the page has closed.
    void setCancelBlock(std::function<void()> block) { cancelBlock_ = std::move(block); }

    kit::ImageView* imageView() const { return imageView_.get(); }
    kit::CircularProgressView& progressView() const { return *progressView_; }

    // Puts the placeholder over the start view, then presents the cached picture or downloads it;
    // animated for the page the viewer opens on, which also hides its start view.
    void loadImageAnimated(bool animated);
    // Both run in a later turn of the main loop.
    void showResultImage(kit::ImagePtr image, bool animated);
    void showDownLoadingAnimated(bool animated);
    void loadRemotImage();
    // Shrinks the picture back into its start view, then runs the cancel block.
    void cancel();

private:
    explicit ZDBrowserPageView(const kit::Rect& frame);
    void present(const kit::ImagePtr& image, bool animated);
    void downloadCompleted(const kit::ImagePtr& image);
    void setBackgroundAlpha(double alpha);

    std::shared_ptr<ZDPhotoModel> phtotModel_;
    std::string address_; // the photo's address as the cache and the loader know it
    std::shared_ptr<kit::ImageView> imageView_;
    std::weak_ptr<kit::View> blackBgView_;
    std::function<void()> cancelBlock_;
    std::shared_ptr<kit::CircularProgressView> progressView_;
    // From opening until the picture shows (or cannot): the cache look-up and the move to the middle
    // come before the download, and a script waiting for the screen to be complete waits for all.
    std::optional<kit::InFlight> loading_;
};
