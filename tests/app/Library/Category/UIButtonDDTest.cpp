/*
 * Checks two button helpers. An action added through dd_addTarget must fire on a tap but not when
 * the finger leaves the button before lifting. Setting a normal image or background must also set
 * a highlighted copy drawn at sixty percent opacity. Touches go through a real window made key and
 * visible, with the main run loop on a manual clock, so gesture timing does not follow the wall
 * clock.
 */
#include "app/Library/Category/UIButton+DD.h"

#include "app/Library/Category/UIImage+Additions.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Finger.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;

TEST(UIButtonDD, ActionRunsOnTouchUpInsideOnly)
{
    kit::RunLoop::main().useManualClock(1'700'000'000);
    auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 320, 480});
    auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect{100, 100, 60, 44});
    window->addSubview(button);
    window->makeKeyAndVisible();
    int taps = 0;
    UIButton::dd_addTarget(*button, [&](kit::Control&) { ++taps; });

    kt::tap(*button);
    EXPECT_EQ(taps, 1);
    // The swipe starts inside the button at (130, 120) and ends at y 300, well below its bottom
    // edge at 144, so the finger lifts outside.
    kt::swipe(*window, {130, 120}, {130, 300}); // dragged off before lifting
    EXPECT_EQ(taps, 1);
}

TEST(UIButtonDD, PressedImagesAreTheSamePicturesAtSixtyPercent)
{
    auto icon = UIImage::dd_imageWithColor({1, 0, 0, 1}, {20, 20});
    auto pill = UIImage::dd_roundImageWithHeight(25, {0, 0, 1, 1}, std::nullopt);
    kit::Button button;
    UIButton::dd_setImage(button, icon);
    UIButton::dd_setBackgroundImage(button, pill);

    EXPECT_EQ(button.imageForState(kit::ControlState::Normal), icon);
    EXPECT_EQ(button.backgroundImageForState(kit::ControlState::Normal), pill);
    const auto pressedIcon = button.imageForState(kit::ControlState::Highlighted);
    const auto pressedPill = button.backgroundImageForState(kit::ControlState::Highlighted);
    ASSERT_TRUE(pressedIcon && pressedIcon != icon);
    ASSERT_TRUE(pressedPill && pressedPill != pill);
    EXPECT_EQ(pressedIcon->size(), (kit::Size{20, 20}));
    // 153 is 255 × 0.6, and the tolerance of one allows for rounding.
    EXPECT_NEAR(pressedIcon->pixel(10, 10).alpha, 153, 1);
    // The highlighted background keeps the pill's stretch insets, so it resizes the same way as
    // the normal one.
    EXPECT_EQ(pressedPill->capInsets(), pill->capInsets());

    // Clearing the normal image clears the highlighted one as well.
    UIButton::dd_setImage(button, nullptr);
    EXPECT_EQ(button.imageForState(kit::ControlState::Highlighted), nullptr);
}
