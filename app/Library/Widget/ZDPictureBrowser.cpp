/*
 * Shows one picture full screen in a window of its own. The factory builds in two steps because
 * build() hands shared_from_this() to the window, which needs the viewer already owned by a
 * shared_ptr. show() lays the hidden zoom view over the start view. It then takes the picture it
 * was given, the placeholder when there is no address, the disk cache's copy, or else a download
 * with a progress ring. showResultImage() grows the zoom view to the fitted rectangle and sets the
 * zoom limits. close() shrinks it back and clearBrowser() lets the window go in a later turn, and
 * the scroll view's centring stays off whenever the viewer animates the zoom view itself.
 */
#include "app/Library/Widget/ZDPictureBrowser.h"

#include "app/Library/Widget/ZDViewerWindow.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/imagecache/ImageCache.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/controls/CircularProgressView.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/gestures/TapGestureRecognizer.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace {

// For views that stretch with the bounds of whatever holds them, so a resized window or zoom view
// carries them along.
constexpr unsigned flexibleSize = kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight;

} // namespace

// The only way to make one, since the constructor is private.
std::shared_ptr<ZDPictureBrowser> ZDPictureBrowser::initWithStartView(
    std::shared_ptr<kit::View> startView, kit::ImagePtr placeholder, std::optional<std::string> imgUrl)
{
    std::shared_ptr<ZDPictureBrowser> browser(
        new ZDPictureBrowser(std::move(startView), std::move(placeholder), std::move(imgUrl)));
    browser->build();
    return browser;
}

// The frame is the main screen's bounds; a missing address becomes the empty string, which show()
// reads as having none.
ZDPictureBrowser::ZDPictureBrowser(
    std::shared_ptr<kit::View> startView, kit::ImagePtr placeholder, std::optional<std::string> url)
    : kit::View(kit::Screen::main().bounds()),
      url_(url.value_or(std::string())),
      startView_(startView),
      placeHolder_(std::move(placeholder))
{
    setBackgroundColor({0, 0, 0, 0});
}

void ZDPictureBrowser::build()
{
    scrollView_ = ZDZoomImageScrollVIew::initWithFrame(bounds());
    scrollView_->setAutoresizingMask(flexibleSize);
    scrollView_->setBackgroundColor({0, 0, 0, 0});
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setDecelerationRate(kit::ScrollView::decelerationRateFast);
    addSubview(scrollView_);

    // With the start view already gone, the zoom view starts at zero size.
    const kit::Size startSize = startView_.lock() ? startView_.lock()->bounds().size : kit::Size{};
    zoomView_ = std::make_shared<kit::View>(kit::Rect{{0, 0}, startSize});
    zoomView_->setBackgroundColor({0, 0, 0, 0});
    scrollView_->addSubview(zoomView_);
    // The image view fills the zoom view and follows its size, so animating the zoom view's frame
    // resizes the picture with it.
    imageView_ = std::make_shared<kit::ImageView>(zoomView_->bounds());
    imageView_->setImage(placeHolder_);
    imageView_->setAutoresizingMask(flexibleSize);
    imageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    zoomView_->addSubview(imageView_);
    // Hidden until show() has placed it over the start view.
    zoomView_->setHidden(true);
    scrollView_->setZoomView(zoomView_);
    // Centring is off so layout does not pull the zoom view away during the opening animation;
    // showResultImage() turns it back on when that animation ends.
    scrollView_->setDisableCenterImageView(true);

    // A single tap closes, but only once it cannot be the start of a double tap.
    auto doubleTap = std::make_shared<kit::TapGestureRecognizer>(kit::weakCallback(this, &ZDPictureBrowser::doubleTap));
    doubleTap->setNumberOfTapsRequired(2);
    auto singleTap = std::make_shared<kit::TapGestureRecognizer>(kit::weakCallback(this, &ZDPictureBrowser::close));
    singleTap->requireGestureRecognizerToFail(doubleTap);
    addGestureRecognizer(singleTap);
    addGestureRecognizer(doubleTap);

    keyWindow_ = ZDViewerWindow();
    // The window now holds the viewer and keyWindow_ holds the window, so both stay alive after
    // the caller lets go, until clearBrowser() resets keyWindow_.
    keyWindow_->addSubview(shared_from_this());
    backGroundView_ = std::make_shared<kit::View>(keyWindow_->bounds());
    backGroundView_->setBackgroundColor({0, 0, 0, 0.9});
    backGroundView_->setAutoresizingMask(flexibleSize);
    backGroundView_->setAlpha(0);
    // Index 0 puts the dimming behind the viewer; it stays clear until an opening animation raises
    // it to 0.9.
    keyWindow_->insertSubview(backGroundView_, 0);

    progressView_ = std::make_shared<kit::CircularProgressView>(kit::Rect{0, 0, 40, 40});
    // The ring sits at the viewer's centre.
    progressView_->setCenter({bounds().midX(), bounds().midY()});
    progressView_->setHidden(true);
    addSubview(progressView_);
}

void ZDPictureBrowser::show()
{
    keyWindow_->makeKeyAndVisible();
    keyWindow_->bringSubviewToFront(*this);
    if (auto start = startView_.lock()) {
        // The start view's bounds in the scroll view's coordinates, so the zoom view covers the
        // start view exactly, and the start view hides so only one copy shows; without a start
        // view the zoom view stays at zero size at the origin.
        zoomView_->setFrame(start->convertRect(start->bounds(), scrollView_.get()));
        start->setHidden(true);
    }
    zoomView_->setHidden(false);
    // Without an address the placeholder is the picture, unless the caller has set one.
    if (url_.empty() && !disPlayedImage_)
        disPlayedImage_ = imageView_->image();
    // A known picture goes straight to the result, with no cache lookup or download.
    if (disPlayedImage_) {
        showResultImage(disPlayedImage_);
        return;
    }
    // A disk-cache hit shows the picture at once; a miss first moves the zoom view to the centre
    // and then downloads.
    kit::ImageCache::shared().queryDiskCache(
        url_, kit::bindWeak(this, [](ZDPictureBrowser& self, kit::ImagePtr image, kit::ImageCacheType) {
            if (image)
                self.showResultImage(std::move(image));
            else
                self.showDownLoadAnimation();
        }));
}

void ZDPictureBrowser::showResultImage(kit::ImagePtr image)
{
    // Kept so that a later show() uses it without a lookup.
    disPlayedImage_ = image;
    imageView_->setImage(image);
    scrollView_->sharpZoom().setPicture(imageView_, image, url_);
    // For a 1200×800 picture in a 375×667 scroll view the scale is min(375/1200, 667/800) =
    // 0.3125, giving 375×250 at y = 208.5.
    const kit::Rect fit = ZDFittedRect(image->size(), scrollView_->bounds().size);
    // The limits come from how many times wider the picture is than the fit: 1200 / 375 = 3.2
    // allows zooming from 1 to 4.2.
    scrollView_->setZoomLimits(image->size(), fit.width());
    // Moves the zoom view from where show() put it to the fit while the screen dims; the
    // completion re-enables centring, which asks for a layout.
    kit::View::animate(
        animationDuration,
        [&] {
            zoomView_->setFrame(fit);
            backGroundView_->setAlpha(0.9);
        },
        kit::bindWeak(this, [](ZDPictureBrowser& self, bool) { self.scrollView_->setDisableCenterImageView(false); }));
}

void ZDPictureBrowser::showDownLoadAnimation()
{
    kit::View::animate(
        animationDuration,
        [&] {
            // Only moves the zoom view, still at the start view's size, to the viewer's centre;
            // the download starts when this ends.
            zoomView_->setCenter({bounds().midX(), bounds().midY()});
            backGroundView_->setAlpha(0.9);
        },
        // Loads even when the animation was cut short, or the viewer would wait on its placeholder.
        kit::bindWeak(this, [](ZDPictureBrowser& self, bool) { self.loadPicture(); }));
}

void ZDPictureBrowser::loadPicture()
{
    // The ring is shown and raised above the zoom view while the download runs.
    progressView_->setHidden(false);
    bringSubviewToFront(*progressView_);
    // A low-priority load that keeps the placeholder until the picture arrives; progress comes as
    // bytes received over bytes expected, and the completion drops the error and passes on only
    // the image, null on failure.
    kit::setImageWithURL(*imageView_, url_, placeHolder_, kit::ImageLoadOptions::LowPriority,
        kit::bindWeak(this,
            [](ZDPictureBrowser& self, std::int64_t received, std::int64_t expected) {
                self.progressView_->setProgress(float(received) / float(expected), true);
            }),
        kit::bindWeak(this,
            [](ZDPictureBrowser& self, kit::ImagePtr image, const std::optional<kit::Error>&, kit::ImageCacheType,
                const std::string&) { self.downloadCompleted(image); }));
}

void ZDPictureBrowser::downloadCompleted(const kit::ImagePtr& image)
{
    // The ring is filled and hidden whatever the result. On failure the viewer stays open on the
    // placeholder, with a message in the status overlay, until a tap closes it.
    progressView_->setProgress(1, false);
    progressView_->setHidden(true);
    if (image)
        showResultImage(image);
    else
        kit::StatusOverlay::shared().showInfo("加载失败");
}

void ZDPictureBrowser::doubleTap(kit::GestureRecognizer& tap)
{
    kit::ScrollView& scroll = *scrollView_;
    const double most = scroll.maximumZoomScale();
    // Any zoom other than 1, or a picture that cannot zoom past 1, sends a double tap back to 1.
    if (scroll.zoomScale() != 1 || most == 1) {
        scroll.setZoomScale(1, true);
        return;
    }
    // Where zoomToRect reads it, so that the tapped point of the picture ends up in the middle.
    const kit::Point p = tap.locationInView(zoomView_.get());
    const kit::Size size = scroll.bounds().size;
    // A rectangle 1/most of the bounds, centred on the tap. With bounds 375×667, most 4.2 and a
    // tap at (200, 100) it is about 89.3×158.8 from (155.4, 20.6), so zooming to it reaches the
    // full scale.
    scroll.zoomToRect(
        {p.x - size.width / (2 * most), p.y - size.height / (2 * most), size.width / most, size.height / most}, true);
}

void ZDPictureBrowser::close()
{
    // The ring is hidden and the sharp-zoom work stopped before the picture heads back.
    progressView_->setHidden(true);
    scrollView_->sharpZoom().stop();
    auto start = startView_.lock();
    // The start view's bounds in the zoom view's coordinates, where the image view's frame lives;
    // with no start view the image view keeps its frame and only the dimming fades.
    const kit::Rect home = start ? start->convertRect(start->bounds(), zoomView_.get()) : imageView_->frame();
    // Centring is off so layout does not move the zoom view while the image view shrinks back.
    scrollView_->setDisableCenterImageView(true);
    kit::View::animate(
        animationDuration,
        [&] {
            backGroundView_->setAlpha(0);
            imageView_->setTransform(kit::Transform::identity());
            imageView_->setFrame(home);
        },
        kit::bindWeak(this, [](ZDPictureBrowser& self, bool) { self.clearBrowser(); }));
}

void ZDPictureBrowser::clearBrowser()
{
    // The start view reappears as the picture lands on it.
    if (auto start = startView_.lock())
        start->setHidden(false);
    // In a later turn: the animation that called here still refers to the views.
    kit::dispatchAsyncMain(kit::bindWeak(this, [](ZDPictureBrowser& self) {
        self.zoomView_->setHidden(true);
        self.backGroundView_->removeFromSuperview();
        self.removeFromSuperview();
        if (self.keyWindow_) {
            self.keyWindow_->resignKeyWindow();
            self.keyWindow_.reset(); // the window held the viewer: both go now
        }
    })).detach();
}
