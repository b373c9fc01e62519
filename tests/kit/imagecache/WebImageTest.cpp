/*
 * Loads pictures by address into image views and buttons, served by a FakeService that answers
 * each path with PNG or JPEG bytes, can hold a path's answer until released, and records the
 * requests it gets. Each test sets up answers, starts loads with a completion from countInto, then
 * turns the main run loop through waitFor until a completion has run or a request has arrived, and
 * only then checks what the view or button shows. Completed counts completion runs, so a test can
 * also check that a completion never ran once runUntilIdle has drained the loop.
 */
#include "kit/imagecache/WebImage.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/ImageView.h"
#include "tests/kit/imagecache/Pictures.h"
#include "tests/support/FakeService.h"

#include <gtest/gtest.h>

using namespace kit::test;
using tillora::test::FakeAnswer;
using tillora::test::FakeService;
using tillora::test::kExchangeGuardSeconds;

namespace {

// The body is an 8 by 6 solid PNG from pngOf; the status is left at FakeAnswer's default, unlike
// the 404 answer set up below.
FakeAnswer png(kit::Pixel colour)
{
    FakeAnswer answer;
    answer.body = pngOf(colour);
    answer.contentType = "image/png";
    return answer;
}

// The same 8 by 6 solid picture as JPEG, built by the shared answer helper with status 200; JPEG
// is lossy, so its pixels are compared with near.
FakeAnswer jpeg(kit::Pixel colour)
{
    return tillora::test::answer(jpegOf(colour), 200, "image/jpeg");
}

// calls counts every run of the completion, while image and error keep only the latest run's.
struct Completed {
    int calls = 0;
    kit::ImagePtr image;
    std::optional<kit::Error> error;
};

// The completion holds a reference to completed, so the Completed must outlive the load; each test
// keeps it on its stack to the end. The cache type and address passed in are ignored.
kit::ImageLoader::Completion countInto(Completed& completed)
{
    return [&completed](
               kit::ImagePtr image, const std::optional<kit::Error>& error, kit::ImageCacheType, const std::string&) {
        ++completed.calls;
        completed.image = std::move(image);
        completed.error = error;
    };
}

// Turns the main run loop, where completions arrive, until done holds; it gives false after
// kExchangeGuardSeconds, so a lost completion fails the ASSERT instead of hanging.
bool waitFor(const std::function<bool()>& done)
{
    return kit::RunLoop::main().runUntil(done, kExchangeGuardSeconds);
}

} // namespace

TEST(WebImage, ShowsThePlaceholderThenThePicture)
{
    FakeService service;
    service.answer("/red.png", png(red));
    FakeAnswer missing;
    missing.status = 404;
    service.answer("/missing.png", missing);
    auto placeholder = std::make_shared<const kit::Image>(solid(blue, 2, 2));

    auto view = std::make_shared<kit::ImageView>();
    Completed completed;
    kit::setImageWithURL(
        *view, service.baseURL() + "/red.png", placeholder, kit::ImageLoadOptions::None, {}, countInto(completed));
    // The placeholder shows at once, before the run loop has turned.
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(waitFor([&] { return completed.calls > 0; }));
    ASSERT_TRUE(completed.image);
    // The view shows the very image handed to the completion.
    EXPECT_EQ(view->image(), completed.image);
    EXPECT_EQ(view->image()->pixel(0, 0), red);

    Completed failed;
    kit::setImageWithURL(
        *view, service.baseURL() + "/missing.png", placeholder, kit::ImageLoadOptions::None, {}, countInto(failed));
    ASSERT_TRUE(waitFor([&] { return failed.calls > 0; }));
    EXPECT_TRUE(failed.error);
    EXPECT_EQ(view->image(), placeholder); // a failure leaves the placeholder

    kit::setImageWithURL(*view, service.baseURL() + "/red.png"); // no placeholder clears the old picture first
    EXPECT_FALSE(view->image());
}

TEST(WebImage, AReusedViewShowsOnlyTheNewestAddress)
{
    FakeService service;
    service.answer("/first.jpg", jpeg(red));
    // first.jpg gets no answer until release, so its download is still running when the view moves
    // on.
    service.hold("/first.jpg");
    service.answer("/second.jpg", jpeg(blue));
    auto view = std::make_shared<kit::ImageView>();

    // Someone else wants the first picture too, so its download runs on after the view lets go of
    // it, and lands after the second.
    Completed elsewhere, first, second;
    // Kept in elsewhereLoad to the end of the test.
    kit::Cancellable elsewhereLoad = kit::ImageLoader::shared().load(
        service.baseURL() + "/first.jpg", kit::ImageLoadOptions::None, {}, countInto(elsewhere));
    kit::setImageWithURL(
        *view, service.baseURL() + "/first.jpg", nullptr, kit::ImageLoadOptions::None, {}, countInto(first));
    // Waits until the view's first request reaches the service, so the address changes while that
    // download is in flight.
    ASSERT_TRUE(waitFor([&] { return service.lastRequest("/first.jpg").has_value(); }));
    kit::setImageWithURL(
        *view, service.baseURL() + "/second.jpg", nullptr, kit::ImageLoadOptions::None, {}, countInto(second));
    ASSERT_TRUE(waitFor([&] { return second.calls > 0; }));
    // Released only after the second picture has shown, so the first lands last.
    service.release("/first.jpg");
    ASSERT_TRUE(waitFor([&] { return elsewhere.calls > 0; }));
    // Drains anything still queued, so a late delivery to the view would already have happened
    // before the checks.
    kit::RunLoop::main().runUntilIdle();

    ASSERT_TRUE(elsewhere.image);
    // The replaced load's completion never runs, though its picture did download.
    EXPECT_EQ(first.calls, 0);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image(), second.image);
    EXPECT_TRUE(near(view->image()->pixel(4, 3), blue));

    // Cancelling by hand leaves the view as it is.
    Completed third;
    // With no placeholder this clears the view at once.
    kit::setImageWithURL(
        *view, service.baseURL() + "/first.jpg", nullptr, kit::ImageLoadOptions::None, {}, countInto(third));
    kit::cancelCurrentImageLoad(*view);
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(third.calls, 0);
    // The view stays empty: the cancelled load neither completed nor left a picture.
    EXPECT_FALSE(view->image());
}

// A closed screen's pictures stop downloading with its views, but not a download another load
// still waits on.
TEST(WebImage, AViewGoneStopsItsLoadUnlessOthersWantThePicture)
{
    FakeService service;
    // Both rounds share one service, on different paths, so one round's held answer cannot serve
    // the other.
    for (bool wantedElsewhere : {false, true}) {
        SCOPED_TRACE(wantedElsewhere ? "wanted elsewhere" : "wanted by the view alone");
        const std::string path = wantedElsewhere ? "/shared.jpg" : "/alone.jpg";
        const std::string url = service.baseURL() + path;
        service.answer(path, jpeg(red));
        service.hold(path);
        Completed forView, elsewhere;
        kit::Cancellable elsewhereLoad;
        {
            // The view lives only in this block; leaving it destroys the view while its request is
            // held.
            auto view = std::make_shared<kit::ImageView>();
            kit::setImageWithURL(*view, url, nullptr, kit::ImageLoadOptions::None, {}, countInto(forView));
            if (wantedElsewhere)
                elsewhereLoad =
                    kit::ImageLoader::shared().load(url, kit::ImageLoadOptions::None, {}, countInto(elsewhere));
            ASSERT_TRUE(waitFor([&] { return service.lastRequest(path).has_value(); }));
        }
        // With no other load waiting, the download stops with the view; with one, it runs on.
        EXPECT_EQ(kit::ImageLoader::shared().isLoading(url), wantedElsewhere);

        service.release(path);
        if (wantedElsewhere) {
            ASSERT_TRUE(waitFor([&] { return elsewhere.calls > 0; }));
            ASSERT_TRUE(elsewhere.image);
            EXPECT_TRUE(near(elsewhere.image->pixel(4, 3), red));
        }
        kit::RunLoop::main().runUntilIdle();
        // In both rounds the gone view's completion never runs.
        EXPECT_EQ(forView.calls, 0);
    }
}

TEST(WebImage, AButtonLoadsEachPartAndStateOnItsOwn)
{
    FakeService service;
    service.answer("/red.png", png(red));
    service.answer("/blue.png", png(blue));
    auto placeholder = std::make_shared<const kit::Image>(solid(red, 2, 2));
    auto button = std::make_shared<kit::Button>();

    Completed image, background, selected;
    kit::setImageWithURL(*button, service.baseURL() + "/red.png", kit::ControlState::Normal, placeholder,
        kit::ImageLoadOptions::None, {}, countInto(image));
    kit::setBackgroundImageWithURL(*button, service.baseURL() + "/blue.png", kit::ControlState::Normal, nullptr,
        kit::ImageLoadOptions::None, {}, countInto(background));
    kit::setImageWithURL(*button, service.baseURL() + "/blue.png", kit::ControlState::Selected, nullptr,
        kit::ImageLoadOptions::None, {}, countInto(selected));
    // Only the normal image has a placeholder, shown before anything loads.
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal), placeholder);
    ASSERT_TRUE(waitFor([&] { return image.calls && background.calls && selected.calls; }));

    EXPECT_EQ(button->imageForState(kit::ControlState::Normal), image.image);
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->pixel(0, 0), red);
    EXPECT_EQ(button->backgroundImageForState(kit::ControlState::Normal), background.image);
    // The selected state got blue while the normal state shows red: each part and state has its
    // own load and its own slot.
    EXPECT_EQ(button->imageForState(kit::ControlState::Selected)->pixel(0, 0), blue);
}
