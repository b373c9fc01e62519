// Leaving the editor (back twice) while a save, an upload or the place lookup is under way.
#include "app/Library/Widget/DDImageView.h"
#include "app/people/Profile/DDSexSelectController.h"
#include "kit/device/Location.h"
#include "tests/app/people/Profile/EditorFixture.h"

#include <functional>
#include <vector>

namespace profileleave {

using Editor = DDMineEditInfoController;
using tillora::test::kExchangeGuardSeconds;

// The phone's location, with a geocoder that answers only when the test says.
class HeldGeocoder : public kit::LocalLocation {
public:
    kit::Cancellable reverseGeocode(kit::Coordinate, GeocodeCallback) override
    {
        asked = true;
        return kit::Cancellable([] {});
    }
    bool asked = false;
};

class EditorLeftTest : public EditorFixture {
protected:
    void TearDown() override { kit::Location::setCurrent(nullptr); }

    // Back to the screen under the editor, with whatever was pushed over it; the editor is gone.
    void leave()
    {
        std::weak_ptr<Editor> left = editor;
        stack->popToRootViewController(false);
        editor.reset();
        EXPECT_TRUE(left.expired()) << "the editor is gone";
    }

    void pickPhoto()
    {
        tapRow(Editor::BaseSection, Editor::AvatarRow);
        kit::testing::tap(*findOnScreen("相册"));
        settle();
        kit::testing::tap(*kit::testing::findViewByName(*editor->presentedViewController()->view(), "photo.0"));
    }

    std::vector<tillora::test::FakeRequest> puts() const
    {
        auto all = service.requests();
        std::erase_if(all, [](const auto& r) { return r.method != "PUT"; });
        return all;
    }

    // The overlay's last word, then nothing: no spinner stays.
    void expectOverlayEndsWith(const std::string& text)
    {
        waitFor([] { return overlay().isVisible() && overlay().mark() != kit::StatusOverlay::Mark::Spinner; },
            "the write's answer");
        EXPECT_EQ(overlay().text(), text);
        kit::testing::advance(5);
        EXPECT_FALSE(overlay().isVisible());
    }

    std::size_t updatesBefore = 0;
    std::size_t putsBefore = 0;
};

// The save and the upload run to their end: the service gets the save once, the user record and
// every screen that shows it follow, and the overlay ends.
TEST_F(EditorLeftTest, ASaveOrUploadUnderWayWhenTheEditorIsLeftStillReachesTheRecord)
{
    struct Case {
        const char* name;
        std::function<void()> start; // the user's action, up to the held request
        std::function<void()> release;
        const char* field;
        std::function<bool()> saved; // on the current user
    };
    const Case cases[] = {
        {"name save",
            [&] {
                service.hold(kUpdate);
                tapRow(Editor::AccountSection, Editor::NameRow);
                input()->inputField()->setText("老李");
                submit();
                waitFor([&] { return service.requests(kUpdate).size() > updatesBefore; }, "the save");
            },
            [&] { service.release(kUpdate); }, "name", [] { return user()->name == "老李"; }},
        {"avatar save",
            [&] {
                service.hold(kUpdate);
                pickPhoto();
                waitFor([&] { return service.requests(kUpdate).size() > updatesBefore; }, "the save");
            },
            [&] { service.release(kUpdate); }, "portrait", [] { return user()->avatarImg != nullptr; }},
        {"avatar upload",
            [&] {
                service.answerJSON(kUpdate, R"({"errNo":0})"); // the save answers at once
                service.holdPuts();
                pickPhoto();
                waitFor([&] { return puts().size() > putsBefore; }, "the upload");
                EXPECT_TRUE(overlay().isVisible());
            },
            [&] {
                const auto path = puts().back().path;
                service.releasePut(path.substr(path.rfind('/') + 1));
            },
            "portrait", [] { return user()->avatarImg != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        savePhoto("field.png", 800, 800);
        signIn({});
        open();
        updatesBefore = service.requests(kUpdate).size();
        putsBefore = puts().size();
        c.start();
        leave();
        c.release();
        expectOverlayEndsWith("更新成功");
        const auto sent = service.requests(kUpdate);
        ASSERT_EQ(sent.size(), updatesBefore + 1);
        EXPECT_TRUE(sent.back().field(c.field));
        EXPECT_TRUE(c.saved());
        EXPECT_EQ(announced, 1) << "every screen showing the user follows";
        EXPECT_EQ(stack->viewControllers().size(), 1u) << "nothing pushed again";
    }
}

TEST_F(EditorLeftTest, ASexTappedRightBeforeLeavingIsStillSaved)
{
    signIn({{"sex", 1}});
    open();
    tapRow(Editor::DetailSection, Editor::SexRow);
    ASSERT_TRUE(dynamic_cast<DDSexSelectController*>(stack->topViewController()));
    kit::testing::tap(*findOnScreen("女"));
    leave();
    expectOverlayEndsWith("更新成功");
    EXPECT_EQ(service.requests(kUpdate).size(), 1u);
    EXPECT_EQ(user()->sex(), 2u);
}

// The place lookup is a read: it stops with the editor, and so does its "定位中..." spinner.
TEST_F(EditorLeftTest, ThePlaceSpinnerEndsWhenTheEditorIsLeft)
{
    writeDeviceJson({{"location", {{"lat", 34.75}, {"lon", 113.62}, {"province", "河南省"}, {"district", "郑州市"}}}});
    for (const bool geocoding : {false, true}) {
        SCOPED_TRACE(geocoding ? "while geocoding" : "before the fix");
        auto location = std::make_shared<HeldGeocoder>();
        kit::Location::setCurrent(location);
        signIn({});
        open();
        auto cell = editor->tableView()->cellForRowAtIndexPath({Editor::DetailSection, Editor::LocationRow});
        kit::testing::tap(*cell);
        EXPECT_EQ(overlay().text(), "定位中...");
        if (geocoding)
            waitFor([&] { return location->asked; }, "the geocoder");
        ASSERT_TRUE(overlay().isVisible());
        leave();
        kit::testing::runUntilIdle();
        EXPECT_FALSE(overlay().isVisible());
        EXPECT_EQ(stack->viewControllers().size(), 1u) << "no input for a place nobody waits for";
        EXPECT_EQ(service.requests(kUpdate).size(), 0u);
    }
}

} // namespace profileleave
