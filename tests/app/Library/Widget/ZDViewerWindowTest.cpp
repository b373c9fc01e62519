/*
 * Checks that resetting the shared state tears down a group photo browser and a single picture
 * browser left showing. With their outside references dropped, both views stay alive, their
 * windows stay listed and picture loads stay in flight. After kit::resetSharedState the views are
 * gone, only the thumbnails' window remains and it is key, and the in-flight count is back to its
 * starting value.
 */
#include "app/Library/Widget/ZDViewerWindow.h"

#include "app/Library/Widget/ZDGroupPhotoBrowser.h"
#include "app/Library/Widget/ZDPictureBrowser.h"
#include "kit/foundation/InFlight.h"
#include "kit/foundation/SharedState.h"
#include "tests/app/Library/Widget/ViewerTesting.h"
#include "tests/support/ClosedPort.h"

#include <gtest/gtest.h>

// Both viewers keep themselves alive while open; one a test left open, still opening its picture,
// must not stay shown, key or loading into the next test.
TEST(ZDViewerWindow, ViewersLeftOpenCloseWhenTheSharedStateGoesBack)
{
    // Both picture URLs are built on this port's base URL.
    tillora::test::ClosedPort nowhere;
    viewer_testing::Thumbnails thumbnails(2);
    const std::size_t before = kit::InFlight::count();

    auto photo = std::make_shared<ZDPhotoModel>();
    photo->startView = thumbnails.views[0];
    photo->holderImage = thumbnails.views[0]->image();
    photo->url = nowhere.baseURL() + "/group.jpg";
    auto group = ZDGroupPhotoBrowser::initWithPhotos({photo});
    ASSERT_NE(group, nullptr);
    group->showWithIndex(0);
    auto single = ZDPictureBrowser::initWithStartView(
        thumbnails.views[1], thumbnails.views[1]->image(), nowhere.baseURL() + "/single.jpg");
    single->show();
    const std::weak_ptr<kit::View> groupLeft = group, singleLeft = single;
    group.reset();
    single.reset();
    kit::testing::runUntilIdle();
    ASSERT_FALSE(groupLeft.expired());
    ASSERT_FALSE(singleLeft.expired());
    // Three windows: the thumbnails' window plus one for each open viewer.
    ASSERT_EQ(kit::Window::windows().size(), 3u);
    ASSERT_GT(kit::InFlight::count(), before);

    kit::resetSharedState();
    EXPECT_TRUE(groupLeft.expired());
    EXPECT_TRUE(singleLeft.expired());
    EXPECT_EQ(kit::Window::windows(), std::vector<kit::Window*>{thumbnails.window.get()});
    EXPECT_EQ(kit::Window::keyWindow(), thumbnails.window.get());
    EXPECT_EQ(kit::InFlight::count(), before);
}
