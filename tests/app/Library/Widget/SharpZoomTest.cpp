#include "app/Library/Widget/SharpZoom.h"

#include "app/Library/Widget/ZDGroupPhotoBrowser.h"
#include "app/Library/Widget/ZDPictureBrowser.h"
#include "kit/foundation/InFlight.h"
#include "kit/testing/Finger.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/gestures/TapGestureRecognizer.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "tests/app/Library/Widget/ViewerTesting.h"
#include "tests/support/ExifJpeg.h"
#include "tests/support/HostilePictures.h"

#include <gtest/gtest.h>
#include <png.h>

using viewer_testing::waitFor;

namespace sharp_zoom_test {

constexpr int pictureWidth = 4000, pictureHeight = 3000;
constexpr kit::Pixel black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255};

// As shown: the left half a checkerboard of single pixels, which only the picture's own pixels show
// (any copy brought down averages it to grey); the right half red, to see that the detail sits where
// the picture has it.
kit::Pixel shownAt(int x, int y)
{
    if (x >= pictureWidth / 2)
        return red;
    return (x + y) % 2 ? white : black;
}

struct Case {
    const char* what;
    bool png;
    int exif; // the stored pixels are turned so that the tag turns them back
    bool interlaced = false;
};

std::string pictureBytes(const Case& c)
{
    const bool sideways = c.exif >= 5;
    const int w = sideways ? pictureHeight : pictureWidth, h = sideways ? pictureWidth : pictureHeight;
    kit::Image stored(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The shown pixel stored here, for the tags used: 1, 3 (half a turn), 6 (a right turn).
            const int ux = c.exif == 6 ? h - 1 - y : c.exif == 3 ? w - 1 - x : x;
            const int uy = c.exif == 6 ? x : c.exif == 3 ? h - 1 - y : y;
            stored.setPixel(x, y, shownAt(ux, uy));
        }
    if (c.interlaced)
        return kit::test::asText(tillora::test::drawnPNG(
            w, h, {PNG_COLOR_TYPE_RGB, 8, true}, [&](int x, int y) { return stored.pixel(x, y); }));
    if (c.png)
        return kit::test::asText(stored.encodePNG(kit::Image::PNGEffort::Fastest));
    return kit::test::asText(tillora::test::withExifOrientation(stored.encodeJPEG(1), c.exif));
}

const Case cases[] = {
    {"JPEG", false, 1},
    {"JPEG turned half round", false, 3},
    {"JPEG turned right", false, 6},
    {"PNG", true, 1},
    {"interlaced PNG", true, 1, true},
};

// What the window shows along its middle row: left of the middle the checkerboard's own pixels,
// dark and light in turn, not the grey of their average; right of it red.
void expectSharpCheckerboardThenRed(kit::Window& window)
{
    const kit::Image shot = kit::snapshot(window);
    const int y = shot.pixelHeight() / 2, w = shot.pixelWidth();
    int dark = 0, light = 0, samples = 0;
    for (int x = w / 10; x < w * 4 / 10; ++x, ++samples) {
        const kit::Pixel p = shot.pixel(x, y);
        dark += p.red < 96 && p.green < 96;
        light += p.red > 160 && p.green > 160;
    }
    // Drawn larger than its pixels, the checkerboard blends between their centres, the more so where
    // they fall between the screen's (as a sideways photo's may): still far from the screen-sized
    // decode's even grey.
    EXPECT_GT(dark, samples / 6) << "of " << samples;
    EXPECT_GT(light, samples / 6) << "of " << samples;
    for (int x = w * 6 / 10; x < w * 9 / 10; x += 7)
        EXPECT_TRUE(kit::test::near(shot.pixel(x, y), red)) << x;
}

// The detail is a view laid over the picture's own.
bool showsDetail(kit::ImageView& imageView)
{
    return !imageView.subviews().empty();
}

struct Served {
    tillora::test::FakeService service;
    viewer_testing::Thumbnails thumbnails{1};
    std::string url;

    explicit Served(const Case& c) : url(service.baseURL() + (c.png ? "/photo.png" : "/photo.jpg"))
    {
        service.answer(c.png ? "/photo.png" : "/photo.jpg",
            tillora::test::answer(pictureBytes(c), 200, c.png ? "image/png" : "image/jpeg"));
    }
};

TEST(SharpZoom, TheSingleViewerZoomedInShowsThePicturesOwnPixelsUntilItZoomsBack)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Served served(c);
        std::weak_ptr<ZDPictureBrowser> weak;
        {
            auto viewer = ZDPictureBrowser::initWithStartView(
                served.thumbnails.views[0], served.thumbnails.views[0]->image(), served.url);
            weak = viewer;
            viewer->show();
        }
        ZDPictureBrowser& viewer = *weak.lock();
        // Past the move to the middle, when the download starts.
        const kit::Point middle{viewer.bounds().midX(), viewer.bounds().midY()};
        ASSERT_TRUE(waitFor([&] { return viewer.zoomView().center() == middle; }));
        kit::testing::advance(ZDPictureBrowser::animationDuration);
        ASSERT_TRUE(waitFor([&] { return viewer.disPlayedImage() != nullptr; }));
        kit::testing::advance(ZDPictureBrowser::animationDuration);
        kit::Window& window = *viewer.keyWindow();
        ASSERT_LT(viewer.disPlayedImage()->pixelWidth(), pictureWidth / 2); // held at the screen's size

        kit::testing::doubleTap(window, {viewer.bounds().midX(), viewer.bounds().midY()});
        kit::testing::advance(kit::ScrollView::animationDuration);
        ASSERT_DOUBLE_EQ(viewer.scrollView().zoomScale(), viewer.scrollView().maximumZoomScale());
        ASSERT_TRUE(waitFor([&] { return showsDetail(viewer.imageView()); }));
        expectSharpCheckerboardThenRed(window);
        kit::testing::advance(kit::TapGestureRecognizer::maximumTapInterval);

        kit::testing::doubleTap(window, {viewer.bounds().midX(), viewer.bounds().midY()});
        kit::testing::advance(kit::TapGestureRecognizer::maximumTapInterval + ZDPictureBrowser::animationDuration);
        kit::testing::runUntilIdle();
        EXPECT_DOUBLE_EQ(viewer.scrollView().zoomScale(), 1);
        EXPECT_FALSE(showsDetail(viewer.imageView()));

        kit::testing::tap(viewer);
        kit::testing::advance(kit::TapGestureRecognizer::maximumTapInterval + ZDPictureBrowser::animationDuration);
        kit::testing::runUntilIdle();
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(kit::InFlight::count(), 0u);
    }
}

TEST(SharpZoom, APageZoomedInShowsThePicturesOwnPixelsAndLetsThemGoWhenItCloses)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Served served(c);
        auto photo = std::make_shared<ZDPhotoModel>();
        photo->startView = served.thumbnails.views[0];
        photo->holderImage = served.thumbnails.views[0]->image();
        photo->url = served.url;
        std::weak_ptr<ZDGroupPhotoBrowser> weak;
        weak = ZDGroupPhotoBrowser::initWithPhotos({photo});
        weak.lock()->showWithIndex(0);
        ZDBrowserPageView& page = *weak.lock()->pageViews().at(0);
        // Past the move to the middle, when the download starts.
        const kit::Point middle{page.bounds().midX(), page.bounds().midY()};
        ASSERT_TRUE(waitFor([&] { return page.imageView()->center() == middle; }));
        kit::testing::advance(ZDBrowserPageView::animationDuration);
        ASSERT_TRUE(waitFor([&] { return page.imageView()->image() != photo->holderImage; }));
        kit::testing::advance(ZDBrowserPageView::animationDuration);
        kit::testing::runUntilIdle();

        // As a pinch ends at the most it zooms.
        page.setZoomScale(page.maximumZoomScale());
        page.scrollViewDidEndZooming(page, page.imageView(), page.zoomScale());
        ASSERT_TRUE(waitFor([&] { return showsDetail(*page.imageView()); }));
        expectSharpCheckerboardThenRed(*page.window());

        page.setZoomScale(1);
        page.scrollViewDidEndZooming(page, page.imageView(), page.zoomScale());
        EXPECT_FALSE(showsDetail(*page.imageView()));

        page.setZoomScale(page.maximumZoomScale());
        page.scrollViewDidEndZooming(page, page.imageView(), page.zoomScale());
        ASSERT_TRUE(waitFor([&] { return showsDetail(*page.imageView()); }));
        kit::testing::tap(page);
        EXPECT_FALSE(showsDetail(*page.imageView())); // not carried into the closing animation
        kit::testing::advance(ZDBrowserPageView::animationDuration);
        kit::testing::runUntilIdle();
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(kit::InFlight::count(), 0u);
    }
}

} // namespace sharp_zoom_test
