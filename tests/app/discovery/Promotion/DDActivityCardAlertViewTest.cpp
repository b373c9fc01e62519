/*
 * Tests the activity card alert on a plain controller's view. `show()` adds the card only on the
 * next turn of the main loop. The card then drops in from above the top edge, turned 10 degrees,
 * while its dimmed background fades in. A background tap, the close icon or `dismiss()` makes it
 * fall and turn the other way, and it is removed exactly when `kFallDuration` has passed. Taps on
 * the card itself keep it open. A card dismissed before it joins never appears and is freed. Its
 * layout stays 40 points above the middle with 15-point side margins, whatever the description's
 * length.
 */
#include "app/discovery/Promotion/DDActivityCardAlertView.h"

#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/discovery/Promotion/DDActivityHeaderView.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/Control.h"
#include "tests/support/ScreenFixture.h"

#include <numbers>

namespace activitycard {

// The model sets no picture, which the placeholder check in the first test relies on.
std::shared_ptr<TLHomeActivityModel> activity(std::string description)
{
    auto event = std::make_shared<TLHomeActivityModel>();
    event->id = "7001";
    event->title = "春耕备耕专家直播";
    event->descriptionStr = std::move(description);
    return event;
}

class ActivityCardTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        show(screen);
    }

    // Each card is made for the fixture screen's view, which is where it later joins.
    std::shared_ptr<DDActivityCardAlertView> made(std::string description = "十位农技专家在线答疑")
    {
        return DDActivityCardAlertView::initWithDisplayView(*screen->view(), activity(std::move(description)));
    }

    // The last recorded change of the property of the view among the running animations.
    static const kit::AnimatedChange* change(const kit::View& view, kit::AnimatedProperty property)
    {
        // The last match wins, so when several running animations touch the same property, the
        // latest one is returned. Returns nullptr when none does.
        const kit::AnimatedChange* found = nullptr;
        for (const auto& animation : kit::runningAnimations())
            for (const auto& c : animation->changes)
                if (c.view == &view && c.property == property)
                    found = &c;
        return found;
    }

    std::shared_ptr<kit::ViewController> screen = std::make_shared<kit::ViewController>();
};

TEST_F(ActivityCardTest, JoinsItsViewAboveTheTopTurnedAndDropsInUpright)
{
    auto alert = made();
    alert->show();
    // `show()` defers joining the view to the next turn of the main loop.
    EXPECT_EQ(alert->superview(), nullptr) << "not before the next turn of the main loop";

    // The begin state comes first, then the drop starts from it.
    kit::testing::runUntilIdle();
    ASSERT_EQ(alert->superview(), screen->view().get());
    EXPECT_EQ(alert->frame(), screen->view()->bounds());
    auto moving = alert->centerView();
    const auto* drop = change(*moving, kit::AnimatedProperty::Transform);
    ASSERT_NE(drop, nullptr);
    // The animation records a 3D transform, and its 2D part is what gets compared.
    const auto begin = std::get<kit::Transform3D>(drop->from).affine();
    // Half the screen height plus half the card height. For a screen 800 high and a card 300 high,
    // the rise is 550.
    const double rise = (kit::Screen::main().bounds().height() + moving->bounds().height()) / 2;
    // pi/18 is a 10-degree turn.
    const auto expected = kit::Transform::translation(0, -rise).rotated(std::numbers::pi / 18);
    EXPECT_NEAR(begin.a, expected.a, 1e-9);
    EXPECT_NEAR(begin.b, expected.b, 1e-9);
    EXPECT_NEAR(begin.ty, expected.ty, 1e-9);
    // The start transform is applied only to measure where the card would be, then the settled
    // model value is put back.
    const kit::Transform settled = moving->transform();
    moving->setTransform(begin);
    EXPECT_LT(moving->frame().maxY(), 0) << "wholly above the top edge";
    moving->setTransform(settled);
    EXPECT_TRUE(moving->transform().isIdentity());
    // The model value is already 1, while the animation runs from 0.
    EXPECT_EQ(alert->bgControl()->alpha(), 1);
    const auto* dim = change(*alert->bgControl(), kit::AnimatedProperty::Alpha);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(std::get<double>(dim->from), 0);

    EXPECT_NE(kit::testing::findViewByText(*alert, "点击这里, 闪电直达"), nullptr);
    EXPECT_NE(kit::testing::findViewByText(*alert, "十位农技专家在线答疑"), nullptr);
    // Without a thumbnail, the header shows the placeholder image.
    EXPECT_EQ(alert->headerView()->pictureView()->image(), UIImage::dd_placeHolderImg()) << "no thumbnail";
}

TEST_F(ActivityCardTest, TheBackgroundTheCloseIconAndDismissLetItFallAway)
{
    const struct {
        const char* name;
        std::function<void(DDActivityCardAlertView&)> close;
    } cases[] = {
        {"background",
            [](DDActivityCardAlertView& a) {
                // The tap lands near the window's bottom-left corner, outside the card.
                kit::testing::tap(*a.window(), {5, a.window()->bounds().height() - 5});
            }},
        {"close icon", [](DDActivityCardAlertView& a) { kit::testing::tap(*a.closeBtn()); }},
        {"dismiss", [](DDActivityCardAlertView& a) { a.dismiss(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = made();
        alert->show();
        settle();
        c.close(*alert);
        const double fall = alert->bounds().height();
        // The card falls by the alert's own height while turning by -5*pi/36, which is -25
        // degrees.
        const auto expected = kit::Transform::translation(0, fall).rotated(-5 * std::numbers::pi / 36);
        const auto shown = alert->centerView()->transform();
        EXPECT_NEAR(shown.b, expected.b, 1e-9);
        EXPECT_NEAR(shown.ty, expected.ty, 1e-9);
        EXPECT_EQ(alert->bgControl()->alpha(), 0);
        // The card is removed from its superview exactly at `kFallDuration`, not before.
        kit::testing::advance(DDActivityCardAlertView::kFallDuration - 0.01);
        EXPECT_EQ(alert->superview(), screen->view().get()) << "still falling";
        kit::testing::advance(0.01);
        EXPECT_EQ(alert->superview(), nullptr);
    }
}

TEST_F(ActivityCardTest, ATapOnTheCardKeepsItOpen)
{
    auto alert = made();
    alert->show();
    settle();
    kit::testing::tap(*kit::testing::findViewByText(*alert, "十位农技专家在线答疑"));
    kit::testing::tap(*alert->headerView()->control());
    settle();
    EXPECT_EQ(alert->superview(), screen->view().get());
}

TEST_F(ActivityCardTest, ClosedBeforeItJoinedItsViewItNeverShows)
{
    // Only a weak reference outlives the scope, so expiry shows that nothing else keeps the card
    // alive.
    std::weak_ptr<DDActivityCardAlertView> gone;
    {
        auto alert = made();
        alert->show();
        alert->dismiss();
        gone = alert;
    }
    settle();
    EXPECT_TRUE(kit::testing::findViews<DDActivityCardAlertView>(*screen->view()).empty());
    EXPECT_TRUE(gone.expired()) << "nothing holds it any more";
}

TEST_F(ActivityCardTest, ALongDescriptionMakesTheCardTallerStillCentredAboveTheMiddle)
{
    auto shortCard = made();
    auto longCard = made(std::string(12, 'x') +
        "上传丰收照片，赢取有机肥大礼包；晒出你的丰收，分享种植经验，"
        "每周评选十位丰收达人，送出农技专家一对一指导。");
    shortCard->show();
    longCard->show();
    settle();
    const double middle = screen->view()->bounds().midY();
    for (const auto& alert : {shortCard, longCard}) {
        const kit::Rect frame = alert->centerView()->frame();
        // Both cards are centred 40 points above the middle, with a 15-point margin on each side,
        // and only the long one is taller.
        EXPECT_DOUBLE_EQ(frame.midY(), middle - 40);
        EXPECT_DOUBLE_EQ(frame.minX(), 15);
        EXPECT_DOUBLE_EQ(frame.width(), screen->view()->bounds().width() - 30);
    }
    EXPECT_GT(longCard->centerView()->frame().height(), shortCard->centerView()->frame().height());
}

} // namespace activitycard
