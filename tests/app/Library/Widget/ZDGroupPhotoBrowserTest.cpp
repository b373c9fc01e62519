#include "app/Library/Widget/ZDGroupPhotoBrowser.h"

#include "kit/foundation/InFlight.h"
#include "kit/imagecache/ImageLoader.h"
#include "kit/testing/Finger.h"
#include "kit/ui/controls/CircularProgressView.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/PageControl.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/Screen.h"
#include "tests/app/Library/Widget/ViewerTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using viewer_testing::jpegAnswer;
using viewer_testing::Thumbnails;
using viewer_testing::waitFor;

namespace {

// A browser over the thumbnails' pictures, each at "<service>/<path of photo i>"; the test keeps
// only a weak reference once it is shown, as callers do.
struct GroupBrowser {
    tillora::test::FakeService service;
    Thumbnails thumbnails;
    std::vector<std::shared_ptr<ZDPhotoModel>> photos;
    std::weak_ptr<ZDGroupPhotoBrowser> weak;

    explicit GroupBrowser(int count, bool sharedStartView = false) : thumbnails(count)
    {
        for (int i = 0; i < count; ++i) {
            auto photo = std::make_shared<ZDPhotoModel>();
            photo->startView = thumbnails.views[sharedStartView ? 0 : i];
            photo->holderImage = thumbnails.views[i]->image();
            photo->url = service.baseURL() + "/p" + std::to_string(i) + ".jpg";
            photos.push_back(photo);
        }
    }

    ZDGroupPhotoBrowser& open(std::size_t index)
    {
        auto browser = ZDGroupPhotoBrowser::initWithPhotos(photos);
        weak = browser;
        browser->showWithIndex(index);
        return *browser;
    }
    ZDGroupPhotoBrowser& browser() const { return *weak.lock(); }
    ZDBrowserPageView& page(std::size_t i) const { return *browser().pageViews().at(i); }
    bool startViewHidden(std::size_t i) const { return photos[i]->startView->isHidden(); }
    // Opened on every page, until page i has its downloaded picture.
    bool waitForPicture(std::size_t i)
    {
        const kit::ImagePtr holder = photos[i]->holderImage;
        return waitFor([&] { return weak.lock() && page(i).imageView()->image() != holder; });
    }
    // Opened on every page, until page i has moved its placeholder to the middle to download, then
    // past that move, when the download starts.
    bool startDownload(std::size_t i)
    {
        ZDBrowserPageView& p = page(i);
        const kit::Point middle{p.bounds().midX(), p.bounds().midY()};
        if (!waitFor([&] { return p.imageView()->center() == middle; }))
            return false;
        kit::testing::advance(ZDBrowserPageView::animationDuration);
        return true;
    }
    void closeWithATap(std::size_t i)
    {
        kit::testing::tap(page(i));
        kit::testing::advance(ZDBrowserPageView::animationDuration);
        kit::testing::runUntilIdle();
    }
};

} // namespace

TEST(ZDGroupPhotoBrowser, OpensStraightOnTheTappedPage)
{
    GroupBrowser group(4);
    ZDGroupPhotoBrowser& browser = group.open(2);
    EXPECT_EQ(browser.pagingScrollView().contentOffset().x, 2 * browser.bounds().width());
    EXPECT_EQ(browser.pageControl().currentPage(), 2);
    EXPECT_EQ(browser.pageControl().numberOfPages(), 4);
    EXPECT_FALSE(browser.pageControl().isHidden());
    EXPECT_FALSE(group.startViewHidden(1));
    EXPECT_TRUE(group.startViewHidden(2));
    EXPECT_FALSE(group.startViewHidden(3));

    ASSERT_NE(browser.keyWindow(), nullptr);
    EXPECT_FALSE(browser.keyWindow()->isHidden());
    EXPECT_EQ(browser.keyWindow()->windowLevel(), kit::WindowLevelAlert);
    EXPECT_EQ(browser.superview(), browser.keyWindow());
    // The tapped page starts over its thumbnail, showing it.
    kit::ImageView& image = *group.page(2).imageView();
    EXPECT_EQ(image.image(), group.photos[2]->holderImage);
    const kit::Rect thumbnail = group.photos[2]->startView->frame();
    EXPECT_EQ(image.convertRect(image.bounds(), nullptr), thumbnail);
}

TEST(ZDGroupPhotoBrowser, RefusesToOpenWithNoPhotoToShowOrToTapAway)
{
    // Such a browser's window would cover the screen at the alert level with no page to tap.
    using Photos = std::vector<std::shared_ptr<ZDPhotoModel>>;
    struct Case {
        const char* name;
        int count;
        std::function<void(Photos&)> spoil;
    } cases[] = {
        {"no photo", 0, [](Photos&) {}},
        {"a photo without a start view", 1, [](Photos& p) { p[0]->startView = nullptr; }},
        {"the second of three without a start view", 3, [](Photos& p) { p[1]->startView = nullptr; }},
        {"no photo record", 2, [](Photos& p) { p[1] = nullptr; }},
    };
    const auto shownAlerts = [] {
        auto windows = kit::Window::windows();
        return std::count_if(windows.begin(), windows.end(),
            [](kit::Window* w) { return !w->isHidden() && w->windowLevel() == kit::WindowLevelAlert; });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupBrowser group(c.count);
        c.spoil(group.photos);
        const auto before = shownAlerts();
        auto browser = ZDGroupPhotoBrowser::initWithPhotos(group.photos);
        EXPECT_EQ(browser, nullptr);
        if (browser)
            browser->showWithIndex(0);
        EXPECT_EQ(shownAlerts(), before);
    }
}

TEST(ZDGroupPhotoBrowser, PageDotsOnlyForMoreThanOnePhoto)
{
    for (int count : {1, 2}) {
        SCOPED_TRACE(count);
        GroupBrowser group(count);
        ZDGroupPhotoBrowser& browser = group.open(0);
        EXPECT_EQ(browser.pageControl().isHidden(), count == 1);
        const kit::Rect dots = browser.pageControl().frame();
        EXPECT_DOUBLE_EQ(dots.midX(), browser.bounds().width() / 2);
        EXPECT_DOUBLE_EQ(dots.midY(), browser.bounds().height() - dots.height());
    }
}

TEST(ZDGroupPhotoBrowser, TracksTheNearestPageAndItsNeighboursStartViews)
{
    const std::string device = kit::Screen::main().deviceName();
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone5")); // 320 points wide
    GroupBrowser group(3);
    ZDGroupPhotoBrowser& browser = group.open(0);
    ASSERT_EQ(browser.pagingScrollView().bounds().width(), 320);
    struct Step {
        double offset;
        int page;
        bool hidden[3];
    };
    const Step steps[] = {
        {159, 0, {true, false, false}}, {160, 1, {false, true, false}}, {479, 1, {false, true, false}},
        {480, 2, {false, false, true}}, {1000, 2, {false, false, true}}, // past the last page: nothing changes
        {161, 1, {false, true, false}}, {-400, 1, {false, true, false}}, // before the first page: nothing changes
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.offset);
        browser.pagingScrollView().setContentOffset({s.offset, 0});
        EXPECT_EQ(browser.pageControl().currentPage(), s.page);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(group.startViewHidden(i), s.hidden[i]) << "photo " << i;
    }
    kit::Screen::main().selectDevice(device);
}

TEST(ZDGroupPhotoBrowser, ASharedStartViewStaysHiddenUntilTheBrowserCloses)
{
    GroupBrowser group(3, true);
    ZDGroupPhotoBrowser& browser = group.open(0);
    EXPECT_TRUE(group.startViewHidden(0));
    browser.pagingScrollView().setContentOffset({browser.bounds().width(), 0});
    EXPECT_TRUE(group.startViewHidden(0));
    kit::testing::advance(ZDBrowserPageView::animationDuration);

    group.closeWithATap(1);
    EXPECT_FALSE(group.startViewHidden(0));
    EXPECT_TRUE(group.weak.expired());
}

TEST(ZDGroupPhotoBrowser, CachedPicturesShowWithoutARingOrADownload)
{
    GroupBrowser group(2);
    const kit::ImagePtr wide = viewer_testing::picture(750, 375);
    for (const auto& photo : group.photos)
        kit::ImageCache::shared().storeImage(wide, photo->url, false);
    ZDGroupPhotoBrowser& browser = group.open(1);
    ASSERT_TRUE(waitFor(
        [&] { return group.page(0).imageView()->image() == wide && group.page(1).imageView()->image() == wide; }));
    kit::testing::advance(ZDBrowserPageView::animationDuration);
    kit::testing::runUntilIdle();
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ZDBrowserPageView& page = group.page(i);
        EXPECT_TRUE(page.progressView().isHidden());
        EXPECT_EQ(page.imageView()->image(), wide);
        // Fitted in the page: as wide as it, half as high, in the middle on a whole point.
        const kit::Size size = page.bounds().size;
        const double top = std::floor((size.height - size.width / 2) / 2);
        EXPECT_EQ(page.imageView()->frame(), (kit::Rect{0, top, size.width, size.width / 2}));
        EXPECT_DOUBLE_EQ(page.maximumZoomScale(), 750 / size.width + 1);
        EXPECT_DOUBLE_EQ(page.minimumZoomScale(), 1);
    }
    EXPECT_DOUBLE_EQ(browser.blackBgView().alpha(), 1);
    EXPECT_TRUE(group.service.requests().empty());
}

TEST(ZDGroupPhotoBrowser, DownloadsWithARingThenFitsThePicture)
{
    GroupBrowser group(1);
    group.service.answer("/p0.jpg", jpegAnswer(200, 400));
    // Held until the ring has been seen: a picture that came sooner would leave it hidden.
    group.service.hold("/p0.jpg");
    ZDGroupPhotoBrowser& browser = group.open(0);
    ZDBrowserPageView& page = group.page(0);
    // Moving to the middle first; the ring comes once that has ended.
    const kit::Point middle{page.bounds().midX(), page.bounds().midY()};
    ASSERT_TRUE(waitFor([&] { return page.imageView()->center() == middle; }));
    EXPECT_TRUE(page.progressView().isHidden());
    EXPECT_DOUBLE_EQ(browser.blackBgView().alpha(), 1);
    kit::testing::advance(ZDBrowserPageView::animationDuration);
    EXPECT_FALSE(page.progressView().isHidden());

    group.service.release("/p0.jpg");
    ASSERT_TRUE(group.waitForPicture(0));
    EXPECT_TRUE(page.progressView().isHidden());
    EXPECT_DOUBLE_EQ(page.progressView().progress(), 1);
    kit::testing::runUntilIdle();
    const kit::Size size = page.bounds().size;
    EXPECT_EQ(page.imageView()->frame().size, (kit::Size{size.height / 2, size.height}));
    EXPECT_EQ(page.imageView()->image()->size(), (kit::Size{200, 400}));
}

// A script waiting for the screen to be complete waits for the picture: from the tap on, through the
// cache look-up and the move to the middle, until the picture shows.
TEST(ZDGroupPhotoBrowser, ThePictureIsUnderWayFromTheOpeningUntilItShows)
{
    GroupBrowser group(1);
    group.service.answer("/p0.jpg", jpegAnswer(40, 40));
    const std::size_t before = kit::InFlight::count();
    group.open(0);
    ZDBrowserPageView& page = group.page(0);
    kit::testing::runUntilIdle();
    EXPECT_GT(kit::InFlight::count(), before) << "opening";
    const kit::Point middle{page.bounds().midX(), page.bounds().midY()};
    ASSERT_TRUE(waitFor([&] { return page.imageView()->center() == middle; }));
    EXPECT_GT(kit::InFlight::count(), before) << "moved to the middle, before the download";
    kit::testing::advance(ZDBrowserPageView::animationDuration);
    ASSERT_TRUE(group.waitForPicture(0));
    // The download's own count ends on its thread, just after its completion.
    EXPECT_TRUE(waitFor([&] { return kit::InFlight::count() == before; })) << "shown";
}

// The viewer stays open on its placeholder, and nothing is left to wait for.
TEST(ZDGroupPhotoBrowser, APictureThatFailedIsNoLongerUnderWay)
{
    GroupBrowser group(1);
    group.service.answer("/p0.jpg", tillora::test::answer("gone", 404));
    const std::size_t before = kit::InFlight::count();
    group.open(0);
    ASSERT_TRUE(group.startDownload(0));
    kit::CircularProgressView& ring = group.page(0).progressView();
    ASSERT_TRUE(waitFor([&] { return ring.isHidden() && ring.progress() == 1; }));
    // The download's own count ends on its thread, just after its completion.
    EXPECT_TRUE(waitFor([&] { return kit::InFlight::count() == before; }));
    EXPECT_FALSE(group.weak.expired());
}

TEST(ZDGroupPhotoBrowser, AFailedDownloadShowsTheErrorMarkAndStaysOpen)
{
    GroupBrowser group(1);
    group.service.answer("/p0.jpg", tillora::test::answer("gone", 404));
    group.open(0);
    ASSERT_TRUE(group.startDownload(0));
    ZDBrowserPageView& page = group.page(0);
    // The ring filled and gone: the download has ended.
    kit::CircularProgressView& ring = page.progressView();
    ASSERT_TRUE(waitFor([&] { return ring.isHidden() && ring.progress() == 1; }));
    EXPECT_TRUE(kit::StatusOverlay::shared().isVisible());
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "加载失败");
    EXPECT_EQ(page.imageView()->image(), group.photos[0]->holderImage);
    EXPECT_EQ(page.imageView()->center(), (kit::Point{page.bounds().midX(), page.bounds().midY()}));
    ASSERT_FALSE(group.weak.expired());
    EXPECT_FALSE(group.browser().keyWindow()->isHidden());
}

TEST(ZDGroupPhotoBrowser, LoadsEvenWhenTheOpeningIsCutShort)
{
    GroupBrowser group(1);
    group.service.answer("/p0.jpg", jpegAnswer(40, 40));
    group.open(0);
    ZDBrowserPageView& page = group.page(0);
    const kit::Point middle{page.bounds().midX(), page.bounds().midY()};
    ASSERT_TRUE(waitFor([&] { return page.imageView()->center() == middle; }));
    page.imageView()->removeAllAnimations();
    ASSERT_TRUE(group.waitForPicture(0));
}

TEST(ZDGroupPhotoBrowser, LoadsAddressesWithSpacesAndChineseAsTheSingleViewerDoes)
{
    GroupBrowser group(1);
    group.photos[0]->url = group.service.baseURL() + "/田间 照片.jpg";
    group.service.answer("/田间+照片.jpg", jpegAnswer(40, 40));
    group.open(0);
    ASSERT_TRUE(group.startDownload(0));
    ASSERT_TRUE(group.waitForPicture(0));
}

TEST(ZDGroupPhotoBrowser, ADownloadEndingAfterTheBrowserClosedChangesNothing)
{
    auto group = std::make_unique<GroupBrowser>(1);
    tillora::test::FakeAnswer held;
    held.mode = tillora::test::FakeAnswer::Mode::NeverAnswer;
    group->service.answer("/p0.jpg", held);
    const std::string url = group->photos[0]->url;
    group->open(0);
    ASSERT_TRUE(group->startDownload(0));
    ASSERT_TRUE(waitFor([&] { return !group->service.requests().empty(); }));
    group->closeWithATap(0);
    ASSERT_TRUE(group->weak.expired());
    kit::StatusOverlay::shared().dismiss(); // only the late completion could show it again

    // Had the browser's load run on, a second load of the address would share its download and end
    // with it.
    bool ended = false;
    kit::Cancellable second = kit::ImageLoader::shared().load(url, kit::ImageLoadOptions::None, {},
        [&](kit::ImagePtr, const std::optional<kit::Error>&, kit::ImageCacheType, const std::string&) {
            ended = true;
        });
    group.reset(); // the service stops, failing the held request
    ASSERT_TRUE(waitFor([&] { return ended; }));
    kit::testing::runUntilIdle();
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
}
