/*
 * Tests the single-picture viewer opened from one thumbnail, with pictures served by a fake
 * service. It covers zoom limits, double-tap zoom, the closing animation and the window teardown,
 * cached, downloaded and failed pictures, and a download that ends after the viewer has closed.
 * SingleViewer owns the service and the thumbnails but holds the viewer only weakly. Its open
 * builds the viewer with initWithStartView, optionally sets the displayed image, then shows it.
 * The tests move the manual clock past animationDuration and maximumTapInterval so that the moves
 * finish and taps are recognised.
 */
#include "app/Library/Widget/ZDPictureBrowser.h"

#include "kit/imagecache/ImageLoader.h"
#include "kit/testing/Finger.h"
#include "kit/ui/controls/CircularProgressView.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/gestures/TapGestureRecognizer.h"
#include "kit/ui/Screen.h"
#include "tests/app/Library/Widget/ViewerTesting.h"

#include <gtest/gtest.h>

#include <algorithm>

using viewer_testing::picture;
using viewer_testing::waitFor;

namespace {

// A viewer opened from the one thumbnail; the test keeps only a weak reference, as callers do.
struct SingleViewer {
    tillora::test::FakeService service;
    viewer_testing::Thumbnails thumbnails{1};
    // Only a weak reference is kept because the tests check expired() after closing, and a strong
    // one would keep the viewer alive past its close.
    std::weak_ptr<ZDPictureBrowser> weak;

    kit::ImageView& startView() const { return *thumbnails.views[0]; }
    std::string url(const std::string& path) const { return service.baseURL() + path; }

    // Uses the thumbnail's own picture as the placeholder.
    ZDPictureBrowser& open(std::optional<std::string> url, kit::ImagePtr shown = nullptr)
    {
        return open(url, startView().image(), std::move(shown));
    }
    ZDPictureBrowser& open(std::optional<std::string> url, kit::ImagePtr placeholder, kit::ImagePtr shown)
    {
        auto viewer = ZDPictureBrowser::initWithStartView(thumbnails.views[0], std::move(placeholder), std::move(url));
        weak = viewer;
        // With no shown picture, the viewer has to get its picture from the address, the cache or
        // the placeholder.
        if (shown)
            viewer->setDisPlayedImage(shown);
        viewer->show();
        return *viewer;
    }
    ZDPictureBrowser& viewer() const { return *weak.lock(); }
    // Past the move to the middle, when the download starts.
    bool startDownload()
    {
        ZDPictureBrowser& v = viewer();
        const kit::Point middle{v.bounds().midX(), v.bounds().midY()};
        // waitFor returns false when the condition has not held within the guard time, so callers
        // can ASSERT on the result.
        if (!waitFor([&] { return v.zoomView().center() == middle; }))
            return false;
        // The download starts, and the ring appears, only once the move to the middle has ended on
        // the manual clock.
        kit::testing::advance(ZDPictureBrowser::animationDuration);
        return true;
    }
    // A single tap is one only once no second tap can follow.
    void closeWithATap()
    {
        kit::testing::tap(viewer());
        // Until the tap interval has passed, the recognizer cannot rule out a double tap, so no
        // close happens.
        kit::testing::advance(kit::TapGestureRecognizer::maximumTapInterval);
    }
};

// A window counts as shown while it is listed in Window::windows(). This compares addresses only.
bool isShownWindow(const kit::Window* window)
{
    const auto all = kit::Window::windows();
    return std::find(all.begin(), all.end(), window) != all.end();
}

} // namespace

TEST(ZDPictureBrowser, ZoomLimitsFollowHowWideThePictureIsAgainstItsFittedWidth)
{
    const std::string device = kit::Screen::main().deviceName();
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone5")); // 320 x 568
    struct Case {
        int width; // a square picture, fitted 320 wide
        double minimum, maximum;
    };
    // Each square picture fits 320 by 320, centred on the 568-point height at (568 − 320) / 2 =
    // 124. For 960, the expected maximum of 4 is 960 / 320 + 1. The 160 picture expects a minimum
    // of 0.5, which is 160 / 320.
    const Case cases[] = {{960, 1, 4}, {320, 1, 2}, {160, 0.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SingleViewer single;
        // Given a shown picture, the viewer must not fetch the address, so no answer is registered
        // for it.
        ZDPictureBrowser& viewer = single.open(single.url("/unused.jpg"), picture(c.width, c.width));
        EXPECT_DOUBLE_EQ(viewer.scrollView().minimumZoomScale(), c.minimum);
        EXPECT_DOUBLE_EQ(viewer.scrollView().maximumZoomScale(), c.maximum);
        EXPECT_EQ(viewer.zoomView().frame(), (kit::Rect{0, 124, 320, 320}));
        EXPECT_DOUBLE_EQ(viewer.backGroundView().alpha(), 0.9);
        EXPECT_TRUE(single.service.requests().empty());
    }
    kit::Screen::main().selectDevice(device);
}

TEST(ZDPictureBrowser, DoubleTapZoomsInOnTheTappedPointThenBack)
{
    SingleViewer single;
    ZDPictureBrowser& viewer = single.open(std::nullopt, picture(750, 750)); // fitted 375 wide: up to 3
    kit::testing::advance(ZDPictureBrowser::animationDuration);
    kit::ScrollView& scroll = viewer.scrollView();
    kit::Window& window = *viewer.keyWindow();
    const kit::Point tapped{150, 300};
    // The tapped point, in picture coordinates, taken before zooming.
    const kit::Point onPicture = viewer.convertPoint(tapped, &viewer.zoomView());

    kit::testing::doubleTap(window, tapped);
    EXPECT_DOUBLE_EQ(scroll.zoomScale(), 3);
    // The centre of the visible area is the content offset plus half the bounds, converted into
    // the zoom view's coordinates; it should land on the tapped picture point.
    const kit::Point middle = scroll.convertPoint({scroll.contentOffset().x + scroll.bounds().width() / 2,
                                                      scroll.contentOffset().y + scroll.bounds().height() / 2},
        &viewer.zoomView());
    EXPECT_NEAR(middle.x, onPicture.x, 0.5);
    EXPECT_NEAR(middle.y, onPicture.y, 0.5);
    // Keeps the next pair of taps from being read as a continuation of this one.
    kit::testing::advance(kit::TapGestureRecognizer::maximumTapInterval);

    kit::testing::doubleTap(window, tapped);
    EXPECT_DOUBLE_EQ(scroll.zoomScale(), 1);
    // Lets any pending single-tap close run, so an expiry here would mean a double tap had closed
    // the viewer.
    kit::testing::advance(kit::TapGestureRecognizer::maximumTapInterval + ZDPictureBrowser::animationDuration);
    kit::testing::runUntilIdle();
    EXPECT_FALSE(single.weak.expired()); // neither double tap closed it
}

TEST(ZDPictureBrowser, TheStartViewHidesUntilTheCloseAnimationEndsThenTheWindowGoes)
{
    SingleViewer single;
    // Kept past the scope so it can be compared by address once the viewer is gone.
    kit::Window* window = nullptr;
    {
        ZDPictureBrowser& viewer = single.open(std::nullopt, picture(40, 40));
        window = viewer.keyWindow();
        EXPECT_TRUE(isShownWindow(window));
        EXPECT_TRUE(window->isKeyWindow());
        EXPECT_EQ(window->windowLevel(), kit::WindowLevelAlert);
    }
    EXPECT_TRUE(single.startView().isHidden());
    kit::testing::advance(ZDPictureBrowser::animationDuration);

    single.closeWithATap();
    EXPECT_TRUE(single.startView().isHidden());
    // Shrinking back onto the thumbnail.
    kit::ImageView& image = single.viewer().imageView();
    // Mid-close, the image view sits exactly over the thumbnail in window coordinates.
    EXPECT_EQ(image.convertRect(image.bounds(), nullptr), single.startView().frame());
    EXPECT_DOUBLE_EQ(single.viewer().backGroundView().alpha(), 0);
    kit::testing::advance(ZDPictureBrowser::animationDuration);
    // The thumbnail reappears only when the close animation ends.
    EXPECT_FALSE(single.startView().isHidden());
    kit::testing::runUntilIdle();
    EXPECT_TRUE(single.weak.expired());
    EXPECT_FALSE(isShownWindow(window));
    // Closing hands the key window back to the thumbnails' window.
    EXPECT_TRUE(single.thumbnails.window->isKeyWindow());
}

TEST(ZDPictureBrowser, ACachedPictureShowsWithoutARingOrADownload)
{
    SingleViewer single;
    const std::string url = single.url("/cached.jpg");
    const kit::ImagePtr cached = picture(300, 600);
    kit::ImageCache::shared().storeImage(cached, url, false);
    ZDPictureBrowser& viewer = single.open(url);
    // The cached picture arrives asynchronously, so this waits for it.
    ASSERT_TRUE(waitFor([&] { return viewer.disPlayedImage() == cached; }));
    EXPECT_TRUE(viewer.progressView().isHidden());
    EXPECT_EQ(viewer.imageView().image(), cached);
    EXPECT_TRUE(single.service.requests().empty());
}

TEST(ZDPictureBrowser, DownloadsWithARingThenShowsThePicture)
{
    SingleViewer single;
    single.service.answer("/big.jpg", viewer_testing::jpegAnswer(1125, 1125));
    ZDPictureBrowser& viewer = single.open(single.url("/big.jpg"));
    ASSERT_TRUE(single.startDownload());
    EXPECT_FALSE(viewer.progressView().isHidden());
    // During the download the zoom view keeps the thumbnail's size.
    EXPECT_EQ(viewer.zoomView().frame().size, single.startView().bounds().size);

    ASSERT_TRUE(waitFor([&] { return viewer.disPlayedImage() != nullptr; }));
    EXPECT_TRUE(viewer.progressView().isHidden());
    EXPECT_DOUBLE_EQ(viewer.progressView().progress(), 1);
    EXPECT_EQ(viewer.imageView().image(), viewer.disPlayedImage());
    // The 1125-point square is fitted 375 wide, so the maximum is 1125 / 375 + 1 = 4.
    EXPECT_DOUBLE_EQ(viewer.scrollView().maximumZoomScale(), 4);
    EXPECT_EQ(viewer.zoomView().frame().size, (kit::Size{375, 375}));
}

TEST(ZDPictureBrowser, WithoutAPictureToShowItSaysLoadingFailedAndStaysOpen)
{
    struct Case {
        const char* what;
        bool address; // a 404 from the service, or none
        bool placeholder;
        bool fails;
    };
    // With no address, a placeholder is taken as the picture and nothing fails. Without a
    // placeholder as well, the viewer shows the failure.
    const Case cases[] = {
        {"failed download", true, true, true},
        {"no address: the placeholder is the picture", false, true, false},
        {"no address, no placeholder", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SingleViewer single;
        // Registered for every case, but only the first one requests it.
        single.service.answer("/gone.jpg", tillora::test::answer("gone", 404));
        const kit::ImagePtr placeholder = c.placeholder ? single.startView().image() : nullptr;
        ZDPictureBrowser& viewer =
            single.open(c.address ? std::optional(single.url("/gone.jpg")) : std::nullopt, placeholder, nullptr);
        if (c.fails) {
            ASSERT_TRUE(single.startDownload());
            // The ring filled and gone: the download has ended.
            kit::CircularProgressView& ring = viewer.progressView();
            ASSERT_TRUE(waitFor([&] { return ring.isHidden() && ring.progress() == 1; }));
            EXPECT_TRUE(kit::StatusOverlay::shared().isVisible());
            EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Info);
            EXPECT_EQ(kit::StatusOverlay::shared().text(), "加载失败");
            EXPECT_EQ(viewer.imageView().image(), placeholder);
            EXPECT_EQ(viewer.zoomView().center(), (kit::Point{viewer.bounds().midX(), viewer.bounds().midY()}));
            kit::StatusOverlay::shared().dismiss(); // the next case starts without it
        } else {
            EXPECT_EQ(viewer.disPlayedImage(), placeholder);
            EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
        }
        kit::testing::advance(ZDPictureBrowser::animationDuration);
        kit::testing::runUntilIdle();
        ASSERT_FALSE(single.weak.expired());
        EXPECT_TRUE(isShownWindow(single.viewer().keyWindow()));
        // The viewer still closes normally after a failure.
        single.closeWithATap();
        kit::testing::advance(ZDPictureBrowser::animationDuration);
        kit::testing::runUntilIdle();
        EXPECT_TRUE(single.weak.expired());
    }
}

TEST(ZDPictureBrowser, ADownloadEndingAfterTheViewerClosedChangesNothing)
{
    auto single = std::make_unique<SingleViewer>();
    tillora::test::FakeAnswer held;
    // Keeps the request pending, so the download is still running when the viewer closes.
    held.mode = tillora::test::FakeAnswer::Mode::NeverAnswer;
    single->service.answer("/held.jpg", held);
    const std::string url = single->url("/held.jpg");
    single->open(url);
    ASSERT_TRUE(single->startDownload());
    // Closes only once the service has actually received the request.
    ASSERT_TRUE(waitFor([&] { return !single->service.requests().empty(); }));
    single->closeWithATap();
    kit::testing::advance(ZDPictureBrowser::animationDuration);
    kit::testing::runUntilIdle();
    ASSERT_TRUE(single->weak.expired());
    kit::StatusOverlay::shared().dismiss(); // only the late completion could show it again

    // Had the viewer's load run on, a second load of the address would share its download and end
    // with it.
    bool ended = false;
    kit::Cancellable second = kit::ImageLoader::shared().load(url, kit::ImageLoadOptions::None, {},
        [&](kit::ImagePtr, const std::optional<kit::Error>&, kit::ImageCacheType, const std::string&) {
            ended = true;
        });
    single.reset(); // the service stops, failing the held request
    ASSERT_TRUE(waitFor([&] { return ended; }));
    kit::testing::runUntilIdle();
    // The overlay stays hidden, showing that the closed viewer's late completion did nothing.
    EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
}
