#pragma once
// The pictures of one question full screen, a page each, swiped sideways, with page dots. It opens
// on the tapped picture over a black background in a window of its own at the alert level, keeps
// itself alive while open and closes on a single tap: callers make it, show it and let it go.
#include "app/Library/Widget/ZDBrowserPageView.h"
#include "app/Library/Widget/ZDPhotoModel.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/View.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace kit {
class PageControl;
class Window;
} // namespace kit

class ZDGroupPhotoBrowser : public kit::View, public kit::ScrollViewDelegate {
public:
    // Builds the browser, its window and a page per photo without showing anything. None without a
    // photo, or when a photo has no start view: its window would cover the screen with no page to
    // tap it away.
    static std::shared_ptr<ZDGroupPhotoBrowser> initWithPhotos(std::vector<std::shared_ptr<ZDPhotoModel>> photos);

    // Opens on that page (from 0); every page loads, only that one grows out of its start view.
    void showWithIndex(std::size_t index);
    // Hides the window and lets go of it, which lets go of the browser too.
    void remove();

    // Keeps the dots and the start views in step with the page that shows most.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    const std::vector<std::shared_ptr<ZDPhotoModel>>& photos() const { return photos_; }
    kit::ScrollView& pagingScrollView() const { return *pagingScrollView_; }
    const std::vector<std::shared_ptr<ZDBrowserPageView>>& pageViews() const { return pageViews_; }
    kit::View& blackBgView() const { return *blackBgView_; }
    kit::PageControl& pageControl() const { return *pageControl_; }
    // The browser's own window while it is open.
    kit::Window* keyWindow() const { return keyWindow_.get(); }

private:
    explicit ZDGroupPhotoBrowser(std::vector<std::shared_ptr<ZDPhotoModel>> photos);
    void build();

    std::shared_ptr<kit::ScrollView> pagingScrollView_;
    std::vector<std::shared_ptr<ZDPhotoModel>> photos_;
    std::shared_ptr<kit::Window> keyWindow_;
    std::vector<std::shared_ptr<ZDBrowserPageView>> pageViews_;
    std::shared_ptr<kit::View> blackBgView_;
    std::shared_ptr<kit::PageControl> pageControl_;
};
