/*
 * Checks three indicators and the page dots. The spinner's sizes, its hidden state against its
 * animating state, and its drawn spokes are checked. Both progress views clamp and fill by
 * progress, and the page dots are sized and drawn and answer taps. Colours are set to pure red and
 * blue so snapshot pixels can be compared directly.
 */
#include "kit/foundation/RunLoop.h"
#include "kit/ui/controls/ActivityIndicatorView.h"
#include "kit/ui/controls/CircularProgressView.h"
#include "kit/ui/controls/PageControl.h"
#include "kit/ui/controls/ProgressView.h"
#include "kit/ui/Rendering.h"

#include "kit/ui/Finger.h"
#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::test;

TEST(ActivityIndicator, ShowsOnlyWhileAnimatingUnlessToldToStay)
{
    RunLoop::main().useManualClock(1'000'000); // the spokes' shading follows the clock: pin its phase
    ActivityIndicatorView spinner(ActivityIndicatorStyle::Gray);
    // The Gray style is 20 points square, WhiteLarge 37.
    EXPECT_EQ(spinner.frame().size, (Size{20, 20}));
    EXPECT_EQ(ActivityIndicatorView(ActivityIndicatorStyle::WhiteLarge).frame().size, (Size{37, 37}));
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_TRUE(spinner.isAnimating());
    EXPECT_FALSE(spinner.isHidden());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    spinner.setHidesWhenStopped(false);
    // With hidesWhenStopped off the stopped spinner shows.
    EXPECT_FALSE(spinner.isHidden());

    // Grey spokes round an empty middle.
    spinner.startAnimating();
    const Image picture = snapshot(spinner);
    // The centre at (10, 10) is transparent, while a point 2.5 below the top edge falls on a
    // spoke.
    EXPECT_EQ(at(picture, 10, 10).alpha, 0);
    EXPECT_GT(at(picture, 10, 2.5).alpha, 100);
}

TEST(ProgressBars, FillAsFarAsTheProgress)
{
    auto bar = std::make_shared<ProgressView>(Rect{0, 0, 100, 2});
    bar->setProgressTintColor(Color{1, 0, 0, 1});
    bar->setTrackTintColor(Color{0, 0, 1, 1});
    bar->setProgress(1.7);
    // Progress is clamped: 1.7 reads back as 1.
    EXPECT_EQ(bar->progress(), 1);
    bar->setProgress(0.25);
    const Image picture = snapshot(*bar);
    // At 0.25 the 100-point bar is filled to x 25, so x 20 is progress red and x 30 track blue.
    EXPECT_EQ(at(picture, 20, 1), redPixel);
    EXPECT_EQ(at(picture, 30, 1), bluePixel);

    auto ring = std::make_shared<CircularProgressView>(Rect{0, 0, 40, 40});
    ring->setProgressTintColor(Color{1, 0, 0, 1});
    ring->setTrackTintColor(Color{0, 0, 1, 1});
    ring->setProgress(0.5, true);
    const Image half = snapshot(*ring);
    EXPECT_EQ(at(half, 38, 20), redPixel); // the right side, done
    EXPECT_EQ(at(half, 2, 20), bluePixel); // the left side, still to come
    EXPECT_EQ(at(half, 20, 20).alpha, 0);
}

TEST(PageDots, TapsTurnPagesAndASinglePageCanHide)
{
    WindowFixture shown;
    auto dots = std::make_shared<PageControl>(Rect{0, 0, 320, 37});
    shown.window->addSubview(dots);
    dots->setNumberOfPages(4);
    // Four 7-point dots with three 9-point gaps: 55 by 37.
    EXPECT_EQ(dots->sizeForNumberOfPages(4), (Size{4 * 7 + 3 * 9, 37}));
    dots->setCurrentPage(9);
    // Page 9 is clamped to the last of four, index 3.
    EXPECT_EQ(dots->currentPage(), 3);
    int changes = 0;
    dots->addTarget([&](Control&) { ++changes; }, ControlEvents::ValueChanged);
    // A tap on the right at the last page changes nothing and sends no event; each tap on the left
    // goes back one page, 3 to 2 to 1, two ValueChanged events.
    tap(*shown.window, {300, 20}); // already the last page
    tap(*shown.window, {20, 20});
    tap(*shown.window, {20, 20});
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(changes, 2);

    dots->setCurrentPageIndicatorTintColor(Color{1, 0, 0, 1});
    dots->setPageIndicatorTintColor(Color{0, 0, 1, 1});
    // Centre of the first dot: 160 - 27.5 + 3.5 = 136; dots are 16 apart, so page 1, the current
    // one, is at 152.
    const double first = 160 - (4 * 7 + 3 * 9) / 2.0 + 3.5;
    Image picture = snapshot(*dots);
    EXPECT_EQ(at(picture, first, 18.5), bluePixel);
    EXPECT_EQ(at(picture, first + 16, 18.5), redPixel);

    dots->setNumberOfPages(1);
    dots->setHidesForSinglePage(true);
    picture = snapshot(*dots);
    EXPECT_EQ(at(picture, 160, 18.5).alpha, 0);
    EXPECT_EQ(dots->hitTest({160, 18}), nullptr);
}
