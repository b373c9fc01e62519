/*
 * Tests the red-envelope gift alert. It is made with an optional greeting, or a default one, and
 * shown straight on the window. It starts above the screen, turned, and `show()` sets its end
 * state at once. The close icon follows only after `kDropDuration`, settling on the envelope's
 * top-left corner. Tapping the open button flips it over `kFlipDuration`, and a tap during the
 * flip restarts it. At the end the red face fades, the large avatar appears and the cover moves
 * up. Closing makes the envelope fall turned and fade, and it is removed at `kFallDuration`. A
 * last test builds the envelope's model from a nested value.
 */
#include "app/discovery/Promotion/DDGiftAlertView.h"

#include "app/Library/Widget/DDButton.h"
#include "app/discovery/Promotion/DDHongBaoModel.h"
#include "kit/testing/Find.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Screen.h"
#include "kit/ui/controls/Control.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/ScreenFixture.h"

#include <numbers>

namespace gift {

class GiftTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        show(std::make_shared<kit::ViewController>());
    }

    // Shown, dropped in, the close icon settled.
    std::shared_ptr<DDGiftAlertView> shown()
    {
        // No greeting is given, so the default text is used.
        auto alert = DDGiftAlertView::initWithGreetings(std::nullopt);
        alert->show();
        settle();
        return alert;
    }

    static bool isOpened(const DDGiftAlertView& alert)
    {
        // Opened means three things at once: the red face has faded out, the large avatar is fully
        // shown, and the cover's bottom edge sits at `kOpenedCoverHeight`.
        return alert.redBgView()->alpha() == 0 && alert.bigQhjAvatarView()->alpha() == 1 &&
            alert.coverWrapperView()->frame().minY() ==
            static_cast<float>(DDGiftAlertView::kOpenedCoverHeight - alert.coverWrapperView()->frame().height());
    }

    // Beside the envelope, near the bottom-left corner.
    static void tapBackground(DDGiftAlertView& alert)
    {
        kit::testing::tap(*alert.window(), {5, alert.window()->bounds().height() - 5});
    }

    static std::size_t showing(kit::View& root, const std::string& text)
    {
        std::size_t count = 0;
        // Each view adds 1 when it shows the text, so the sum counts the views that show it.
        for (const auto& view : kit::testing::allViews(root))
            count += kit::showsText(*view, text);
        return count;
    }
};

TEST_F(GiftTest, TheGreetingShowsOnTheCoverAndOnTheFace)
{
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, "福到财运来, 丰收挣大钱!"},
        {"新春快乐", "新春快乐"},
    };
    for (const auto& [given, expected] : cases) {
        auto alert = DDGiftAlertView::initWithGreetings(given);
        EXPECT_EQ(alert->greetings(), expected);
        // The greeting shows twice, once on the cover and once on the face.
        EXPECT_EQ(showing(*alert, expected), 2u) << expected;
    }
}

TEST_F(GiftTest, BeforeOpeningTheFaceIsCoveredByTheRedFaceAndTheCover)
{
    auto alert = shown();
    auto envelope = alert->centerView();
    auto red = alert->redBgView();
    const auto& layers = envelope->subviews();
    // Earlier subviews lie further back, so an index before the red face's index means the view is
    // hidden beneath it.
    const auto redAt = std::find(layers.begin(), layers.end(), red);
    for (const char* text : {"青禾姐的红包", "1.00元", "马上去微信领取"}) {
        SCOPED_TRACE(text);
        auto view = kit::testing::findViewByText(*envelope, text);
        ASSERT_NE(view, nullptr);
        EXPECT_LT(std::find(layers.begin(), layers.end(), view), redAt) << "beneath the red face";
    }
    EXPECT_EQ(red->frame(), envelope->bounds());
    EXPECT_EQ(red->alpha(), 1);
    EXPECT_EQ(alert->bigQhjAvatarView()->alpha(), 0);
    auto giftLine = std::dynamic_pointer_cast<kit::Label>(
        kit::testing::findViewByText(*alert->coverWrapperView(), "给你发了一个红包"));
    ASSERT_NE(giftLine, nullptr);
    // A height under two line heights means the line did not wrap.
    EXPECT_LT(giftLine->frame().height(), 2 * giftLine->font().lineHeight()) << "one line on the cover's width";
}

TEST_F(GiftTest, DropsInTurnedFromAboveAndTheCloseIconFollowsWhenTheEnvelopeHasLanded)
{
    auto alert = DDGiftAlertView::initWithGreetings(std::nullopt);
    EXPECT_EQ(alert->superview(), nullptr);
    auto envelope = alert->centerView();
    auto closeIcon = alert->closeView();
    const double screenHeight = kit::Screen::main().bounds().height();
    // sin(pi/18) is the b entry of a 10-degree turn. The ty value puts the envelope above the
    // screen before `show()`.
    EXPECT_NEAR(envelope->transform().b, std::sin(std::numbers::pi / 18), 1e-9);
    EXPECT_NEAR(envelope->transform().ty, -(screenHeight + envelope->bounds().height()) / 2, 1e-9);
    EXPECT_EQ(
        closeIcon->transform(), kit::Transform::translation(0, -(screenHeight + closeIcon->bounds().height()) / 2));
    EXPECT_EQ(alert->bgControl()->alpha(), 0);
    EXPECT_EQ(alert->subviews().front(), alert->bgControl()) << "the background is backmost";

    alert->show();
    // Unlike the activity card, this alert joins the window within `show()` itself.
    EXPECT_EQ(alert->superview(), window.get());
    EXPECT_EQ(alert->frame(), window->bounds());
    EXPECT_TRUE(envelope->transform().isIdentity());
    EXPECT_EQ(alert->bgControl()->alpha(), 1);
    EXPECT_FALSE(closeIcon->transform().isIdentity()) << "waits for the envelope";
    // The close icon starts moving only once the envelope's drop of `kDropDuration` has ended.
    kit::testing::advance(DDGiftAlertView::kDropDuration);
    EXPECT_TRUE(closeIcon->transform().isIdentity());
    // The close icon lands just above the envelope's top-left corner.
    EXPECT_DOUBLE_EQ(closeIcon->frame().maxY(), envelope->frame().minY());
    EXPECT_DOUBLE_EQ(closeIcon->frame().minX(), envelope->frame().minX());
}

TEST_F(GiftTest, OpeningFlipsTheButtonThenRevealsTheFace)
{
    auto alert = shown();
    auto open = alert->openBtn();
    kit::testing::tap(*open);
    EXPECT_FALSE(isOpened(*alert));
    kit::testing::advance(DDGiftAlertView::kFlipDuration - 0.01);
    EXPECT_FALSE(isOpened(*alert)) << "still turning";
    // A second tap 0.01 before the flip ends starts the flip again, so opening needs a full
    // `kFlipDuration` counted from this tap.
    kit::testing::tap(*open);
    kit::testing::advance(DDGiftAlertView::kFlipDuration / 2);
    EXPECT_FALSE(isOpened(*alert)) << "the tap cut the flip short and flips again";
    kit::testing::advance(DDGiftAlertView::kFlipDuration / 2);
    EXPECT_TRUE(isOpened(*alert));
    EXPECT_TRUE(open->transform3D().isIdentity());
    EXPECT_EQ(open->alpha(), 0);
    settle();
    EXPECT_TRUE(kit::runningAnimations().empty());

    // Invisible, the button takes no taps.
    EXPECT_NE(alert->hitTest(open->convertPoint(open->bounds().center(), alert.get())), open);
    kit::testing::tap(*kit::testing::findViewByText(*alert->centerView(), "马上去微信领取"));
    settle();
    EXPECT_EQ(alert->superview(), window.get()) << "the claim button does nothing";
}

TEST_F(GiftTest, AnInterruptedFlipLeavesTheEnvelopeClosedUntilTheNextTap)
{
    auto alert = shown();
    auto open = alert->openBtn();
    kit::testing::tap(*open);
    // Removing the button's animations cuts the flip short. The envelope must stay closed with the
    // button visible, and a new tap then opens it with a full flip.
    open->removeAllAnimations();
    kit::testing::runUntilIdle();
    settle();
    EXPECT_FALSE(isOpened(*alert));
    EXPECT_EQ(open->alpha(), 1);

    kit::testing::tap(*open);
    kit::testing::advance(DDGiftAlertView::kFlipDuration);
    EXPECT_TRUE(isOpened(*alert));
    EXPECT_TRUE(open->transform3D().isIdentity());
}

TEST_F(GiftTest, TheBackgroundOrTheCloseIconLetItFallAwayOpenedOrNot)
{
    const struct {
        const char* name;
        bool opened;
        std::function<void(DDGiftAlertView&)> close;
    } cases[] = {
        {"background, closed", false, [](DDGiftAlertView& a) { tapBackground(a); }},
        {"close icon, closed", false, [](DDGiftAlertView& a) { kit::testing::tap(*a.closeBtn()); }},
        {"background, opened", true, [](DDGiftAlertView& a) { tapBackground(a); }},
        {"close icon, opened", true, [](DDGiftAlertView& a) { kit::testing::tap(*a.closeBtn()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto alert = shown();
        if (c.opened) {
            alert->openGift();
            settle();
        }
        c.close(*alert);
        EXPECT_EQ(alert->centerView()->alpha(), 0);
        EXPECT_EQ(alert->bgControl()->alpha(), 0);
        // sin(-pi/36) is the b entry of a -5-degree turn. The envelope falls by the alert's
        // height.
        EXPECT_NEAR(alert->centerView()->transform().b, std::sin(-std::numbers::pi / 36), 1e-9);
        EXPECT_DOUBLE_EQ(alert->centerView()->transform().ty, alert->bounds().height());
        // The envelope is removed exactly at `kFallDuration`, whether or not it was opened.
        kit::testing::advance(DDGiftAlertView::kFallDuration - 0.01);
        EXPECT_EQ(alert->superview(), window.get());
        kit::testing::advance(0.01);
        EXPECT_EQ(alert->superview(), nullptr);
    }
}

TEST(DDHongBaoModel, TheGiftNamesItsUser)
{
    // The user sits in a nested object under "u", and the model has to turn that object into its
    // `u` member.
    auto gift = TLModel::modelOfClass<DDHongBaoModel>(kit::Value{{"u", {{"id", 1001}, {"name", "青禾姐"}}}});
    ASSERT_TRUE(gift && gift->u);
    EXPECT_EQ(gift->u->name, "青禾姐");
}

} // namespace gift
