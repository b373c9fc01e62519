/*
 * Tests that dd_addTapgestureWithTarget attaches one single-tap recognizer to the view and returns
 * it. Its action runs only once the view takes touches.
 */
#include "app/Library/Category/UIView+Gesture.h"

#include "kit/foundation/RunLoop.h"
#include "kit/testing/Finger.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;

TEST(UIViewGesture, OneTapRunsTheActionOnlyWhereTouchesArrive)
{
    // A manual clock decides when the tap's timed steps run.
    kit::RunLoop::main().useManualClock(1'700'000'000);
    auto window = std::make_shared<kit::Window>(kit::Rect{0, 0, 320, 480});
    auto label = std::make_shared<kit::Label>(kit::Rect{10, 10, 100, 30});
    window->addSubview(label);
    window->makeKeyAndVisible();
    int taps = 0;
    // The action receives the recognizer; here it only counts taps.
    auto tap = UIView::dd_addTapgestureWithTarget(*label, [&](kit::GestureRecognizer&) { ++taps; });
    ASSERT_EQ(label->gestureRecognizers().size(), 1u);
    EXPECT_EQ(label->gestureRecognizers()[0], tap);
    EXPECT_EQ(tap->numberOfTapsRequired(), 1);

    kt::tap(*label); // a label takes no touches until its owner says so
    EXPECT_EQ(taps, 0);
    label->setUserInteractionEnabled(true);
    kt::tap(*label);
    EXPECT_EQ(taps, 1);
}
