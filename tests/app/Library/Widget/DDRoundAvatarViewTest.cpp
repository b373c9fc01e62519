/*
 * Tests the round avatar widget with a fixture that builds a window whose root is a tab bar of two
 * navigation stacks. The fixture installs that tab bar as the global RootTabBarController and
 * places a 40-point avatar on the first stack's root screen. The tests check that a button sits
 * under a cover image view and what colours their snapshots show. They also check that a tap
 * pushes a user card only when a uid is set, and that a URL first gives a default image and then
 * the downloaded picture. Each fixture puts the main run loop on a manual clock, so animations
 * move only when a test advances them, and its destructor clears the global tab bar.
 */
#include "app/Library/Widget/DDRoundAvatarView.h"

#include "app/Library/Inline.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/Widget/DDButton.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"
#include "tests/app/Library/Widget/FramedPicture.h"
#include "tests/support/FakeService.h"

#include <gtest/gtest.h>

namespace {

// The root tab bar of two stacks, the second selected, with an avatar on the first stack's screen
// while it is shown.
struct AvatarOnScreen {
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<kit::TabBarController> tabs = std::make_shared<kit::TabBarController>();
    std::shared_ptr<kit::ViewController> screen = std::make_shared<kit::ViewController>();
    std::shared_ptr<kit::NavigationController> stack = DDNavigationController::initWithRootViewController(screen);
    std::shared_ptr<DDRoundAvatarView> avatar = DDRoundAvatarView::initWithSize({40, 40});

    AvatarOnScreen()
    {
        // With the manual clock, transitions end only at the advance calls, so the tests know when
        // a push has finished.
        kit::RunLoop::main().useManualClock(1'000'000);
        registerPeopleScreens();
        tabs->setViewControllers(
            {stack, DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>())});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Anything that finds the current stack through this global sees these tabs. The
        // destructor resets it so a later test never reaches this fixture's window.
        RootTabBarController = tabs;
        // A 40 by 40 view centred at (60, 200) has its frame origin at (40, 180), which the first
        // test checks.
        avatar->setCenter({60, 200});
        screen->view()->addSubview(avatar);
        kit::testing::runUntilIdle();
    }
    ~AvatarOnScreen() { RootTabBarController.reset(); }

    // The static_cast relies on the cover being the last subview, drawn above the button.
    kit::ImageView& cover() const { return static_cast<kit::ImageView&>(*avatar->subviews().back()); }
};

} // namespace

TEST(DDRoundAvatarView, ButtonUnderACoverThatRoundsIt)
{
    AvatarOnScreen shown;
    DDButton* button = shown.avatar->avatarBtn();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(shown.avatar->subviews().size(), 2u);
    EXPECT_EQ(shown.avatar->subviews().front().get(), button);
    EXPECT_EQ(shown.avatar->frame(), (kit::Rect{40, 180, 40, 40}));
    EXPECT_EQ(button->frame(), (kit::Rect{0, 0, 40, 40}));
    EXPECT_EQ(shown.cover().frame(), (kit::Rect{0, 0, 40, 40}));

    // The cover's corners take the background's white, its centre shows the button; pressed
    // (highlighted with its row) the corners take the highlight grey.
    shown.screen->view()->setBackgroundColor({1, 1, 1, 1});
    button->setBackgroundColor({1, 0, 0, 1});
    const kit::Image plain = kit::snapshot(*shown.avatar);
    // Snapshot pixels are in device pixels, so point coordinates are multiplied by the scale.
    // (20·s, 20·s) is the centre, and (1, 1) lies in the top-left corner outside the circle at any
    // scale.
    const int s = int(plain.scale());
    EXPECT_EQ(plain.pixel(20 * s, 20 * s), (kit::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(plain.pixel(1, 1), (kit::Pixel{255, 255, 255, 255}));
    shown.cover().setHighlighted(true);
    const kit::Image pressed = kit::snapshot(*shown.avatar);
    const kit::Pixel corner = pressed.pixel(1, 1);
    // 0.95 × 255 is 242.25, so a red channel of 241 to 243 passes. Equal channels make it a grey.
    EXPECT_NEAR(corner.red, 0.95 * 255, 1);
    EXPECT_EQ(corner.red, corner.green);
    EXPECT_EQ(corner.green, corner.blue);
    EXPECT_EQ(pressed.pixel(20 * s, 20 * s), (kit::Pixel{255, 0, 0, 255}));
}

TEST(DDRoundAvatarView, ATapOpensTheCardOfItsUserOnTheSelectedStack)
{
    struct Case {
        const char* what;
        kit::Value uid;
        bool opens;
    };
    // A null uid must open nothing. Both the number 12 and the text "12" open a card whose uid
    // equals the value that was set.
    const Case cases[] = {
        {"no user", nullptr, false},
        {"a number", 12, true},
        {"a decimal text", "12", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AvatarOnScreen shown;
        shown.avatar->setUid(c.uid);
        // The other slot's stack is left alone.
        shown.tabs->setSelectedIndex(1);
        // Selecting slot 1 only to capture its stack, then selecting slot 0 again, makes the tap
        // happen on the avatar's own stack. The check on `other` then shows the push went nowhere
        // else.
        auto other = CurrentNavigationController();
        shown.tabs->setSelectedIndex(0);
        kit::testing::runUntilIdle();
        kit::testing::tap(*shown.avatar);
        // Advancing by one transition lets the push finish, so topViewController is the card if
        // one was opened.
        kit::testing::advance(kit::TransitionDuration);
        auto* card = dynamic_cast<DDNormalUserCardController*>(shown.stack->topViewController());
        EXPECT_EQ(card != nullptr, c.opens);
        EXPECT_EQ(other->viewControllers().size(), 1u);
        if (card) {
            EXPECT_EQ(card->uid(), c.uid);
        }
    }
}

TEST(DDRoundAvatarView, PictureFromItsAddressAfterADefaultAvatar)
{
    tillora::test::FakeService service;
    kit::Image picture(40, 40);
    // Fills a 40 by 40 opaque blue picture, which is served as a PNG so that its decoded centre
    // can be checked.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            picture.setPixel(x, y, {0, 0, 255, 255});
    const auto png = picture.encodePNG();
    service.answer("/avatar.png", tillora::test::answer(std::string(png.begin(), png.end()), 200, "image/png"));

    AvatarOnScreen shown;
    DDButton& button = *shown.avatar->avatarBtn();
    // Before any URL the button has no normal image. An empty URL is enough to set a default one.
    EXPECT_EQ(button.imageForState(kit::ControlState::Normal), nullptr);
    shown.avatar->setAvatarWithUrl("");
    ASSERT_NE(button.imageForState(kit::ControlState::Normal), nullptr);

    shown.avatar->setAvatarWithUrl(service.baseURL() + "/avatar.png");
    // With a real URL the default image stays until the download lands. runUntil polls for the
    // image pointer to change and gives up after kExchangeGuardSeconds.
    auto placeholder = button.imageForState(kit::ControlState::Normal);
    ASSERT_NE(placeholder, nullptr);
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([&] { return button.imageForState(kit::ControlState::Normal) != placeholder; },
            tillora::test::kExchangeGuardSeconds));
    const auto shownPicture = button.imageForState(kit::ControlState::Normal);
    EXPECT_EQ(shownPicture->pixel(20, 20), (kit::Pixel{0, 0, 255, 255}));
}

// A picture much larger than the avatar shows whole inside the circle.
TEST(DDRoundAvatarView, LargePictureShowsWholeInTheCircle)
{
    tillora::test::FakeService service;
    service.answer("/big.png", tillora::test::answer(framedPicturePNG(200), 200, "image/png"));
    AvatarOnScreen shown;
    shown.screen->view()->setBackgroundColor({1, 1, 1, 1});
    shown.avatar->setAvatarWithUrl(service.baseURL() + "/big.png");
    DDButton& button = *shown.avatar->avatarBtn();
    // Waiting for width 200 skips the placeholder and waits for the full picture. The following
    // runUntilIdle lets layout settle before the snapshot.
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return button.currentImage() && button.currentImage()->size().width == 200; },
        tillora::test::kExchangeGuardSeconds));
    kit::testing::runUntilIdle();
    expectWholePicture(*shown.avatar);
}
