/*
 * Checks the profile editor's place row and avatar row against the fake service. The place tests
 * write a device location into the device JSON, tap the row and expect the geocoded text, or an
 * empty text on a failed fix, in the 常出没地点 input, which is then saved. The avatar tests pick a
 * saved album photo. This uploads it with a PUT to the settings bucket, then sends an update whose
 * portrait field is the object key. They cover a portrait download landing late, a second pick
 * while the first save is held, and a refused upload.
 */
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDTextField.h"
#include "kit/device/Location.h"
#include "kit/imagecache/ImageLoader.h"
#include "kit/net/Digest.h"
#include "tests/app/people/Profile/EditorFixture.h"
#include "tests/kit/imagecache/Pictures.h"

#include <algorithm>

namespace profileplaceavatar {

using Editor = DDMineEditInfoController;

class PlaceAndAvatarTest : public EditorFixture {
protected:
    // The current location is reset to none, so no location object installed by an earlier test
    // answers here.
    void SetUp() override
    {
        EditorFixture::SetUp();
        kit::Location::setCurrent(nullptr);
    }

    // Counts only PUT requests among everything the service received; each avatar upload is one
    // PUT.
    std::size_t puts() const
    {
        const auto all = service.requests();
        return std::size_t(std::count_if(all.begin(), all.end(), [](const auto& r) { return r.method == "PUT"; }));
    }
};

TEST_F(PlaceAndAvatarTest, PlaceComesFromOneFixAndTheGeocoderIntoTheInput)
{
    struct Case {
        const char* name;
        kit::Value location;
        const char* text; // what the input opens with
    };
    // In "found", province and district are joined with one space. The fail flag gives no
    // placemark and an empty input. Both texts differ from the signed-in haunt, so an untouched
    // submit still saves.
    const Case cases[] = {
        {"found", {{"lat", 34.75}, {"lon", 113.62}, {"province", "河南省"}, {"district", "郑州市"}}, "河南省 郑州市"},
        {"no fix", {{"lat", 34.75}, {"lon", 113.62}, {"fail", true}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeDeviceJson({{"location", c.location}});
        signIn({{"haunt", "河北省 石家庄市"}});
        open();
        // Answer count taken as a baseline, so waitForUpdates waits for exactly one more answered
        // update per case.
        const auto before = service.answered(kUpdate);
        tapRow(Editor::DetailSection, Editor::LocationRow);
        // The 定位中... spinner must be gone by the time the input is pushed, not left running over
        // it.
        EXPECT_FALSE(overlay().isVisible()) << "定位中... ends with the answer";
        ASSERT_TRUE(input());
        EXPECT_EQ(input()->title(), "常出没地点");
        EXPECT_EQ(input()->inputField()->text(), c.text);
        // The place input has no length limit.
        EXPECT_EQ(input()->maxLength(), 0);
        // Submitted untouched, the place is new to the user and saved (an empty one too).
        submit();
        waitForUpdates(before + 1);
        EXPECT_EQ(user()->haunt, c.text);
        EXPECT_EQ(editor->locationLabel()->text(), c.text);
        // Pops back to the root so the next case opens a fresh editor.
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(PlaceAndAvatarTest, RefusedLocationShowsOnlyTheAlertAndNoEndlessSpinner)
{
    // With authorization denied, only the 定位不可用 alert appears. No spinner shows and no input is
    // pushed.
    writeDeviceJson({{"location", {{"authorization", "denied"}, {"lat", 34.75}, {"lon", 113.62}}}});
    signIn({});
    open();
    tapRow(Editor::DetailSection, Editor::LocationRow);
    EXPECT_NE(findOnScreen("定位不可用"), nullptr);
    EXPECT_FALSE(overlay().isVisible());
    EXPECT_EQ(stack->topViewController(), editor.get());
    // Dismisses the alert so it does not stay on screen.
    kit::testing::tap(*findOnScreen("取消"));
    settle();
}

TEST_F(PlaceAndAvatarTest, PlaceTextTakesTheLastPlacemark)
{
    // Only the last placemark is used. An empty list gives an empty text, and an empty district
    // gives the province alone with no trailing space.
    EXPECT_EQ(Editor::placeText({}), "");
    EXPECT_EQ(Editor::placeText({{"河北省", "桥西区"}, {"河南省", "金水区"}}), "河南省 金水区");
    EXPECT_EQ(Editor::placeText({{"河南省", ""}}), "河南省");
}

// The upload answers on its worker thread; the editor and the record change on the main loop only
// (the test build asserts this for views and the current user).
TEST_F(PlaceAndAvatarTest, PickedAvatarIsUploadedSavedAndShownWithoutTouchingThePortraitAddresses)
{
    // The 1600 by 1000 photo comes out as a 960 by 960 avatar, as the size check below expects.
    savePhoto("field.png", 1600, 1000);
    signIn({{"portraitThumb", "http://pics.example/old.jpg"}});
    open();
    tapRow(Editor::BaseSection, Editor::AvatarRow);
    kit::testing::tap(*findOnScreen("相册"));
    settle();
    kit::testing::tap(*kit::testing::findViewByName(*editor->presentedViewController()->view(), "photo.0"));
    waitForUpdates(1);

    // Exactly one upload was made for the pick.
    ASSERT_EQ(puts(), 1u);
    const auto sent = service.lastRequest(kUpdate);
    ASSERT_TRUE(sent);
    const auto key = sent->field("portrait");
    ASSERT_TRUE(key);
    EXPECT_EQ(sent->field("modifies"), "portrait");
    // The uploaded object is stored under the same key that the update sent as portrait.
    EXPECT_TRUE(service.object(DDSettings::ossBucket(), *key));
    ASSERT_TRUE(user()->avatarImg);
    EXPECT_EQ(user()->avatarImg->size(), (kit::Size{960, 960}));
    EXPECT_EQ(editor->avatarView()->image(), user()->avatarImg);
    // The old thumbnail address is left as it was; the new picture lives only in avatarImg.
    EXPECT_EQ(user()->portraitThumb, "http://pics.example/old.jpg");
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(stack->topViewController(), editor.get());
}

// The old portrait is still on its way when the new avatar is saved: it must not cover the new one.
TEST_F(PlaceAndAvatarTest, APortraitLandingAfterThePickedAvatarLeavesThePickedOneShown)
{
    // The old portrait is answered with a red JPEG but held, so its download lands only after the
    // new avatar is saved.
    service.answer("/old.jpg", tillora::test::answer(kit::test::jpegOf(kit::test::red), 200, "image/jpeg"));
    service.hold("/old.jpg");
    const std::string portrait = service.baseURL() + "/old.jpg";
    savePhoto("field.png", 800, 800);
    signIn({{"portraitThumb", portrait}});
    open();
    // Another load of the portrait for a tile, as the editor's, shares its download, so the download
    // runs on until it lands.
    bool landed = false;
    // A tile load of the same address shares the editor's download and keeps it running until it
    // lands; landed marks its callback.
    kit::Cancellable other = kit::ImageLoader::shared().load(portrait, kit::ImageLoadOptions::Tile, {},
        [&](kit::ImagePtr, const std::optional<kit::Error>&, kit::ImageCacheType, const std::string&) {
            landed = true;
        });
    // Waits until the held request has reached the service, so the download is really in flight
    // before the pick.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return service.lastRequest("/old.jpg").has_value(); }, tillora::test::kExchangeGuardSeconds));
    tapRow(Editor::BaseSection, Editor::AvatarRow);
    kit::testing::tap(*findOnScreen("相册"));
    settle();
    kit::testing::tap(*kit::testing::findViewByName(*editor->presentedViewController()->view(), "photo.0"));
    waitForUpdates(1);
    ASSERT_TRUE(user()->avatarImg);

    // Releases the portrait, waits for its callback, then idles so any late image assignment in
    // the editor would already have happened.
    service.release("/old.jpg");
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return landed; }, tillora::test::kExchangeGuardSeconds));
    kit::testing::runUntilIdle();
    EXPECT_EQ(editor->avatarView()->image(), user()->avatarImg);
}

// A second avatar picked while the first one's save is out is not dropped: it goes up and is saved
// after the first, so the avatar ends as the last one picked.
TEST_F(PlaceAndAvatarTest, AnAvatarPickedWhileAnotherIsOutIsSavedAfterIt)
{
    savePhoto("a.png", 800, 800);
    savePhoto("b.png", 1600, 1000);
    signIn({});
    open();
    auto pick = [&](const char* photo) {
        tapRow(Editor::BaseSection, Editor::AvatarRow);
        kit::testing::tap(*findOnScreen("相册"));
        settle();
        kit::testing::tap(*kit::testing::findViewByName(*editor->presentedViewController()->view(), photo));
        settle();
    };
    // Holds the first save so the second photo is picked while it is out.
    service.hold(kUpdate);
    pick("photo.0");
    waitForRequests(kUpdate, 1);
    pick("photo.1");
    service.release(kUpdate);
    // The first release answers the first save only.
    waitFor([&] { return user()->avatarImg != nullptr; }, "the first save");
    // The two photos differ in size, so a change from this size marks the second save landing.
    const kit::Size first = user()->avatarImg->size();
    // The second update is sent only after the first one was answered.
    waitForRequests(kUpdate, 2);
    ASSERT_EQ(service.requests(kUpdate).size(), 2u);
    service.release(kUpdate);
    waitFor([&] { return user()->avatarImg->size() != first; }, "the second save");
    const auto sent = service.requests(kUpdate);
    // Each upload gets its own key, so the two updates name different objects.
    EXPECT_NE(sent[0].field("portrait"), sent[1].field("portrait"));
    EXPECT_EQ(puts(), 2u);
    EXPECT_EQ(editor->avatarView()->image(), user()->avatarImg);
    // Each successful save announces the user once.
    EXPECT_EQ(announced, 2);
}

TEST_F(PlaceAndAvatarTest, FailedUploadSaysSoAndSavesNothing)
{
    savePhoto("field.png", 800, 800);
    // Every upload is answered 403.
    service.setPutStatus(403);
    signIn({});
    open();
    tapRow(Editor::BaseSection, Editor::AvatarRow);
    kit::testing::tap(*findOnScreen("相册"));
    settle();
    kit::testing::tap(*kit::testing::findViewByName(*editor->presentedViewController()->view(), "photo.0"));
    // Waits for the overlay's error mark rather than a fixed time, since the upload answers on its
    // worker thread.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [] { return overlay().mark() == kit::StatusOverlay::Mark::Error; }, tillora::test::kExchangeGuardSeconds));
    EXPECT_EQ(overlay().text(), "图片上传失败");
    // No update reached the service, the avatar stays unset and nothing was announced.
    EXPECT_EQ(service.answered(kUpdate), 0u);
    EXPECT_FALSE(user()->avatarImg);
    EXPECT_EQ(announced, 0);
}

} // namespace profileplaceavatar
