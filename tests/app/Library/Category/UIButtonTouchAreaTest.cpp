/*
 * Checks that hit-test edge insets move where a button accepts touches. Negative insets enlarge
 * the area, positive ones shrink it, and insets that meet leave no area at all. A disabled or
 * hidden button falls back to its plain bounds. Each case builds a fresh 60 × 44 button, and the
 * getter must return the insets unchanged even when they are not in effect.
 */
#include "app/Library/Category/UIButton+TouchArea.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Finger.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace kt = kit::testing;

TEST(UIButtonTouchArea, InsetsMoveWhereTouchesCount)
{
    struct Case {
        const char* name;
        kit::EdgeInsets insets;
        void (*change)(kit::Button&);
        std::vector<kit::Point> inside, outside; // in the 60 x 44 button's coordinates
    };
    const auto none = [](kit::Button&) {};
    // Insets are {top, left, bottom, right}. For example, {-5, -10, -5, -15} stretches x from -10
    // to 75 and y from -5 to 49. Edges are half-open, so 74.9 and 48.9 fall inside while 75 and 49
    // fall outside. With {22, 0, 22, 0}, top and bottom meet at y 22 and no row remains.
    const Case cases[] = {
        {"zero: the bounds", {}, none, {{0, 0}, {59.9, 43.9}}, {{-0.1, 10}, {60, 10}, {10, 44}}},
        {"enlarged", {-5, -10, -5, -15}, none, {{-10, -5}, {74.9, 48.9}, {-10, 48.9}},
            {{-10.1, 10}, {75, 10}, {10, -5.1}, {10, 49}}},
        {"shrunk", {5, 5, 5, 5}, none, {{5, 5}, {54.9, 38.9}}, {{4.9, 10}, {55, 10}, {10, 39}}},
        {"halves meet: nothing", {22, 0, 22, 0}, none, {}, {{30, 21.9}, {30, 22}, {30, 22.1}, {0, 0}}},
        {"disabled: the bounds", {-5, -10, -5, -15}, [](kit::Button& b) { b.setEnabled(false); }, {{0, 0}},
            {{-5, 10}, {65, 10}}},
        {"hidden: the bounds", {-5, -10, -5, -15}, [](kit::Button& b) { b.setHidden(true); }, {{0, 0}},
            {{-5, 10}, {65, 10}}},
    };
    for (const auto& c : cases) {
        kit::Button button(kit::ButtonType::Custom, {0, 0, 60, 44});
        UIButton::setHitTestEdgeInsets(button, c.insets);
        c.change(button);
        EXPECT_EQ(UIButton::hitTestEdgeInsets(button), c.insets) << c.name;
        for (auto p : c.inside)
            EXPECT_TRUE(button.pointInside(p)) << c.name << " " << p.x << "," << p.y;
        for (auto p : c.outside)
            EXPECT_FALSE(button.pointInside(p)) << c.name << " " << p.x << "," << p.y;
    }
}

TEST(UIButtonTouchArea, AFingerBesideAnEnlargedButtonPressesIt)
{
    kit::RunLoop::main().useManualClock(1'700'000'000);
    auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 320, 480});
    auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom, kit::Rect{100, 100, 60, 44});
    window->addSubview(button);
    window->makeKeyAndVisible();
    int taps = 0;
    button->addTarget([&](kit::Control&) { ++taps; }, kit::ControlEvents::TouchUpInside);

    // (95, 120) lies five points left of the button's left edge at 100, inside the ten-point
    // enlargement on that side.
    kt::tap(*window, {95, 120}); // 5 points left of it
    EXPECT_EQ(taps, 0);
    UIButton::setHitTestEdgeInsets(*button, {-5, -10, -5, -15});
    kt::tap(*window, {95, 120});
    // (170, 146) is ten points past the right edge at 160 and two points below the bottom at 144,
    // within the fifteen- and five-point enlargements.
    kt::tap(*window, {170, 146});
    // Only the two taps made after the insets were set count.
    EXPECT_EQ(taps, 2);
}
