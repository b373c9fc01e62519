/*
 * Runs one page of the viewer: the picture grows out of its start view, shows from the disk cache
 * or is downloaded behind a progress ring, and shrinks back on a tap. loadImageAnimated starts it.
 * A cache hit leads to present; a miss leads to the move to the middle, then loadRemotImage and
 * downloadCompleted, which presents in turn. Callbacks are bound weakly, so none of them runs on a
 * page that is gone.
 */
#include "app/Library/Widget/ZDBrowserPageView.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/Library/Category/UIView+Gesture.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/imagecache/ImageCache.h"
#include "kit/imagecache/WebImage.h"
#include "kit/ui/controls/CircularProgressView.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/StatusOverlay.h"

std::shared_ptr<ZDBrowserPageView> ZDBrowserPageView::initWithFrame(const kit::Rect& frame)
{
    // The page is made through new because the constructor is private, and becomeOwnDelegate is
    // called only once the shared pointer holds the page.
    std::shared_ptr<ZDBrowserPageView> page(new ZDBrowserPageView(frame));
    page->becomeOwnDelegate();
    return page;
}

ZDBrowserPageView::ZDBrowserPageView(const kit::Rect& frame)
    : ZDZoomImageScrollVIew(frame), progressView_(std::make_shared<kit::CircularProgressView>(kit::Rect{0, 0, 40, 40}))
{
    // The page is clear, so the browser's black background behind the pages is what darkens.
    setBackgroundColor({0, 0, 0, 0});
    // A single tap anywhere on the page closes it through cancel.
    UIView::dd_addTapgestureWithTarget(*this, [this](kit::GestureRecognizer&) { cancel(); });
}

void ZDBrowserPageView::setPhtotModel(std::shared_ptr<ZDPhotoModel> photo)
{
    phtotModel_ = std::move(photo);
    // Both viewers parse an address the same way, so one with spaces or Chinese loads in either.
    auto url = NSString::converToURL(phtotModel_->url);
    address_ = url ? url->string() : std::string();

    // It starts at the start view's size so that the grow animation begins from it, and stays
    // hidden until loadImageAnimated places it.
    imageView_ = std::make_shared<kit::ImageView>(kit::Rect{{0, 0}, phtotModel_->startView->bounds().size});
    imageView_->setImage(phtotModel_->holderImage);
    imageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
    imageView_->setUserInteractionEnabled(true);
    imageView_->setClipsToBounds(true);
    imageView_->setHidden(true);
    addSubview(imageView_);
    setZoomView(imageView_);

    progressView_->setCenter({bounds().midX(), bounds().midY()});
    progressView_->setHidden(true);
    addSubview(progressView_);
}

void ZDBrowserPageView::loadImageAnimated(bool animated)
{
    kit::View& startView = *phtotModel_->startView;
    imageView_->setImage(phtotModel_->holderImage);
    // This is the start view's frame in the page's coordinates, so the placeholder sits exactly
    // over it.
    imageView_->setFrame(startView.convertRect(startView.bounds(), this));
    imageView_->setHidden(false);
    if (animated)
        startView.setHidden(true);
    // Centring stays off until the picture reaches its fitted frame; present turns it back on.
    setDisableCenterImageView(true);
    loading_.emplace();
    kit::ImageCache::shared().queryDiskCache(
        address_, kit::bindWeak(this, [animated](ZDBrowserPageView& self, kit::ImagePtr image, kit::ImageCacheType) {
            if (image)
                self.showResultImage(std::move(image), animated);
            else
                self.showDownLoadingAnimated(animated);
        }));
}

void ZDBrowserPageView::showResultImage(kit::ImagePtr image, bool animated)
{
    kit::dispatchAsyncMain(kit::bindWeak(this, [image = std::move(image), animated](ZDBrowserPageView& self) {
        self.present(image, animated);
    })).detach();
}

void ZDBrowserPageView::present(const kit::ImagePtr& image, bool animated)
{
    loading_.reset();
    imageView_->setImage(image);
    // The detail decoder reads the picture's bytes under the same key the cache used.
    sharpZoom().setPicture(imageView_, image, address_);
    const kit::Rect fit = ZDFittedRect(image->size(), bounds().size);
    setZoomLimits(image->size(), fit.width());
    if (!animated) {
        imageView_->setFrame(fit);
        setDisableCenterImageView(false);
        return;
    }
    kit::View::animate(
        animationDuration,
        [&] {
            setBackgroundAlpha(1);
            // The frame moves while the background fades in. Centring resumes only when the
            // animation completes, even if it was cut short.
            imageView_->setFrame(fit);
        },
        kit::bindWeak(this, [](ZDBrowserPageView& self, bool) { self.setDisableCenterImageView(false); }));
}

void ZDBrowserPageView::showDownLoadingAnimated(bool animated)
{
    kit::dispatchAsyncMain(kit::bindWeak(this, [animated](ZDBrowserPageView& self) {
        const kit::Point middle{self.bounds().midX(), self.bounds().midY()};
        if (!animated) {
            self.imageView_->setCenter(middle);
            self.loadRemotImage();
            return;
        }
        kit::View::animate(
            animationDuration,
            [&] {
                self.setBackgroundAlpha(1);
                self.imageView_->setCenter(middle);
            },
            // Loads even when the animation was cut short: the page would wait on its placeholder forever.
            kit::bindWeak(&self, [](ZDBrowserPageView& page, bool) { page.loadRemotImage(); }));
    })).detach();
}

void ZDBrowserPageView::loadRemotImage()
{
    progressView_->setHidden(false);
    bringSubviewToFront(*progressView_);
    kit::setImageWithURL(*imageView_, address_, phtotModel_->holderImage, kit::ImageLoadOptions::LowPriority,
        kit::bindWeak(this,
            [](ZDBrowserPageView& self, std::int64_t received, std::int64_t expected) {
                self.progressView_->setProgress(float(received) / float(expected), true);
            }),
        kit::bindWeak(this,
            [](ZDBrowserPageView& self, kit::ImagePtr image, const std::optional<kit::Error>&, kit::ImageCacheType,
                const std::string&) { self.downloadCompleted(image); }));
}

void ZDBrowserPageView::downloadCompleted(const kit::ImagePtr& image)
{
    progressView_->setProgress(1, false);
    progressView_->setHidden(true);
    // The downloaded picture goes through showResultImage, so loading_ ends only when present
    // runs.
    if (image)
        return showResultImage(image, true);
    loading_.reset();
    // On failure the placeholder stays in the middle and an error message shows.
    kit::StatusOverlay::shared().showError("加载失败");
}

void ZDBrowserPageView::cancel()
{
    loading_.reset();
    progressView_->setHidden(true);
    // The detail overlay and its request are dropped before the shrink, so only the picture's own
    // view animates home.
    sharpZoom().stop();
    kit::View& startView = *phtotModel_->startView;
    const kit::Rect home = startView.convertRect(startView.bounds(), this);
    setDisableCenterImageView(true);
    kit::View::animate(
        animationDuration,
        [&] {
            setBackgroundAlpha(0);
            imageView_->setFrame(home);
        },
        kit::bindWeak(this, [](ZDBrowserPageView& self, bool) {
            // The start view shows again before the page's picture hides a turn later, so its spot
            // is never empty.
            self.phtotModel_->startView->setHidden(false);
            kit::dispatchAsyncMain(kit::bindWeak(&self, [](ZDBrowserPageView& page) {
                page.imageView_->setHidden(true);
                if (page.cancelBlock_)
                    page.cancelBlock_();
            })).detach();
        }));
}

void ZDBrowserPageView::setBackgroundAlpha(double alpha)
{
    // The background is held weakly; once it is gone, the alpha change is skipped.
    if (auto background = blackBgView_.lock())
        background->setAlpha(alpha);
}
