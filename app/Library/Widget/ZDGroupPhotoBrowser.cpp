/*
 * Builds a full-screen pager with one page per photo, over a black background that starts
 * transparent, in a window of its own. initWithPhotos checks the photos and calls build,
 * showWithIndex opens it, and a page's tap-to-close ends in remove. While the window is up it
 * holds the browser, so remove letting go of the window is what frees it.
 */
#include "app/Library/Widget/ZDGroupPhotoBrowser.h"

#include "app/Library/Widget/ZDViewerWindow.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/controls/PageControl.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<ZDGroupPhotoBrowser> ZDGroupPhotoBrowser::initWithPhotos(
    std::vector<std::shared_ptr<ZDPhotoModel>> photos)
{
    const auto unusable = [](const std::shared_ptr<ZDPhotoModel>& photo) { return !photo || !photo->startView; };
    if (photos.empty() || std::any_of(photos.begin(), photos.end(), unusable))
        return nullptr;
    // The browser is made through new because the constructor is private. build runs afterwards
    // because it hands shared references to the browser to the scroll view and the window.
    std::shared_ptr<ZDGroupPhotoBrowser> browser(new ZDGroupPhotoBrowser(std::move(photos)));
    browser->build();
    return browser;
}

ZDGroupPhotoBrowser::ZDGroupPhotoBrowser(std::vector<std::shared_ptr<ZDPhotoModel>> photos)
    : kit::View(kit::Screen::main().bounds()), photos_(std::move(photos))
{
    setBackgroundColor({0, 0, 0, 0});
}

void ZDGroupPhotoBrowser::build()
{
    const kit::Size size = bounds().size;
    constexpr unsigned flexible = kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleHeight;

    blackBgView_ = std::make_shared<kit::View>(bounds());
    blackBgView_->setBackgroundColor({0, 0, 0, 1});
    blackBgView_->setAutoresizingMask(flexible);
    blackBgView_->setAlpha(0);
    // Index 0 puts the background behind the pager, and the pages fade it in and out.
    insertSubview(blackBgView_, 0);

    keyWindow_ = ZDViewerWindow();

    pagingScrollView_ = std::make_shared<kit::ScrollView>(bounds());
    pagingScrollView_->setAutoresizingMask(flexible);
    pagingScrollView_->setBackgroundColor({0, 0, 0, 0});
    pagingScrollView_->setPagingEnabled(true);
    pagingScrollView_->setShowsHorizontalScrollIndicator(false);
    pagingScrollView_->setShowsVerticalScrollIndicator(false);
    pagingScrollView_->setDelegate(kit::sharedFrom(this));
    // Each photo gets one screen width: three photos on a 320-point screen make 960 points of
    // content.
    pagingScrollView_->setContentSize({size.width * double(photos_.size()), size.height});
    addSubview(pagingScrollView_);

    for (std::size_t i = 0; i < photos_.size(); ++i) {
        auto page = ZDBrowserPageView::initWithFrame({size.width * double(i), 0, size.width, size.height});
        pagingScrollView_->addSubview(page);
        page->setPhtotModel(photos_[i]);
        page->setBlackBgView(blackBgView_);
        // The callback is bound weakly, so the pages, which the browser holds, keep no reference
        // back to it.
        page->setCancelBlock(kit::weakCallback(this, &ZDGroupPhotoBrowser::remove));
        pageViews_.push_back(std::move(page));
    }

    const int pages = int(photos_.size());
    pageControl_ = std::make_shared<kit::PageControl>();
    pageControl_->setNumberOfPages(pages);
    pageControl_->setHidesForSinglePage(true);
    pageControl_->setHidden(pages <= 1);
    const kit::Size dots = pageControl_->sizeForNumberOfPages(pages);
    pageControl_->setFrame({0, 0, dots.width, dots.height});
    pageControl_->setCenter({size.width / 2, size.height - dots.height});
    addSubview(pageControl_);

    keyWindow_->addSubview(shared_from_this());
}

void ZDGroupPhotoBrowser::showWithIndex(std::size_t index)
{
    const kit::Size size = pagingScrollView_->bounds().size;
    // The pager jumps to the page without animation before the window shows, so the chosen page is
    // the first one seen.
    pagingScrollView_->scrollRectToVisible({size.width * double(index), 0, size.width, size.height}, false);
    keyWindow_->setHidden(false);
    for (std::size_t i = 0; i < pageViews_.size(); ++i)
        pageViews_[i]->loadImageAnimated(i == index);
}

void ZDGroupPhotoBrowser::remove()
{
    if (!keyWindow_)
        return;
    // Without this, removeFromSuperview could free the browser before keyWindow_ is reset.
    auto keep = shared_from_this(); // the window holds the last reference
    keyWindow_->setHidden(true);
    removeFromSuperview();
    keyWindow_.reset();
}

void ZDGroupPhotoBrowser::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    const double width = scrollView.bounds().width();
    const double x = scrollView.contentOffset().x;
    // The page turns at the halfway point. With a 320-point width, an offset of 100 gives
    // floor(-0.19)+1 = 0, and an offset of 200 gives floor(0.125)+1 = 1.
    const long page = long(std::floor((x - width / 2) / width)) + 1;
    // Overscroll past either end gives a page outside the photos, which is ignored.
    if (page == pageControl_->currentPage() || page < 0 || page >= long(photos_.size()))
        return;
    pageControl_->setCurrentPage(int(page));
    if (page >= 1)
        photos_[page - 1]->startView->setHidden(false);
    if (page + 1 < long(photos_.size()))
        photos_[page + 1]->startView->setHidden(false);
    // The showing page's start view hides and its neighbours' start views show again, so a picture
    // closed after a swipe shrinks into an empty spot.
    photos_[page]->startView->setHidden(true);
}
