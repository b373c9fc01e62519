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

FakeAnswer png(kit::Pixel colour)
{
    FakeAnswer answer;
    answer.body = pngOf(colour);
    answer.contentType = "image/png";
    return answer;
}

struct Completed {
    int calls = 0;
    kit::ImagePtr image;
    std::optional<kit::Error> error;
};

kit::ImageLoader::Completion countInto(Completed& completed)
{
    return [&completed](
               kit::ImagePtr image, const std::optional<kit::Error>& error, kit::ImageCacheType, const std::string&) {
        ++completed.calls;
        completed.image = std::move(image);
        completed.error = error;
    };
}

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
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_TRUE(waitFor([&] { return completed.calls > 0; }));
    ASSERT_TRUE(completed.image);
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
    service.answer("/first.png", png(red));
    service.answer("/second.png", png(blue));
    auto view = std::make_shared<kit::ImageView>();

    // Someone else wants the first picture too, so its download runs on after the view lets go of it.
    Completed elsewhere, first, second;
    kit::ImageLoader::shared().load(
        service.baseURL() + "/first.png", kit::ImageLoadOptions::None, {}, countInto(elsewhere));
    kit::setImageWithURL(
        *view, service.baseURL() + "/first.png", nullptr, kit::ImageLoadOptions::None, {}, countInto(first));
    kit::setImageWithURL(
        *view, service.baseURL() + "/second.png", nullptr, kit::ImageLoadOptions::None, {}, countInto(second));
    ASSERT_TRUE(waitFor([&] { return elsewhere.calls > 0 && second.calls > 0; }));
    kit::RunLoop::main().runUntilIdle();

    EXPECT_EQ(first.calls, 0);
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->pixel(0, 0), blue);

    // Cancelling by hand leaves the view as it is.
    Completed third;
    kit::setImageWithURL(
        *view, service.baseURL() + "/first.png", nullptr, kit::ImageLoadOptions::None, {}, countInto(third));
    kit::cancelCurrentImageLoad(*view);
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(third.calls, 0);
    EXPECT_FALSE(view->image());
}

TEST(WebImage, AViewGoneBeforeItsPictureIsLeftAlone)
{
    FakeService service;
    service.answer("/red.png", png(red));
    Completed forView, elsewhere;
    {
        auto view = std::make_shared<kit::ImageView>();
        kit::setImageWithURL(
            *view, service.baseURL() + "/red.png", nullptr, kit::ImageLoadOptions::None, {}, countInto(forView));
    }
    kit::ImageLoader::shared().load(
        service.baseURL() + "/red.png", kit::ImageLoadOptions::None, {}, countInto(elsewhere));
    ASSERT_TRUE(waitFor([&] { return elsewhere.calls > 0; }));
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(forView.calls, 0);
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
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal), placeholder);
    ASSERT_TRUE(waitFor([&] { return image.calls && background.calls && selected.calls; }));

    EXPECT_EQ(button->imageForState(kit::ControlState::Normal), image.image);
    EXPECT_EQ(button->imageForState(kit::ControlState::Normal)->pixel(0, 0), red);
    EXPECT_EQ(button->backgroundImageForState(kit::ControlState::Normal), background.image);
    EXPECT_EQ(button->imageForState(kit::ControlState::Selected)->pixel(0, 0), blue);
}
