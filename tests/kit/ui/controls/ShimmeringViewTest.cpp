/*
 * Checks that turning shimmering on shows the band at the set opacity, stretches the content over
 * the view and starts a repeating move of the band's centre across it, and that turning it off
 * hides the band and ends that move. sweepOf looks the move up among the running animations, so
 * the test can read its duration and end points.
 */
#include "kit/ui/controls/ShimmeringView.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Animation.h"
#include "kit/ui/controls/Label.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kit;

namespace {

struct Sweep {
    double duration;
    AnimatedChange centre;
};

// The band's repeating move, if one runs.
std::optional<Sweep> sweepOf(const View& band)
{
    // Only a repeating animation with a change to this band's centre counts, and the first match
    // is returned.
    for (const auto& animation : runningAnimations())
        if (animation->options & AnimationOptions::Repeat)
            for (const auto& change : animation->changes)
                if (change.view == &band && change.property == AnimatedProperty::Center)
                    return Sweep{animation->duration, change};
    return std::nullopt;
}

} // namespace

TEST(ShimmeringView, BandSweepsAcrossTheContentAtItsSpeedWhileShimmering)
{
    RunLoop::main().useManualClock(1'700'000'000);
    struct Case {
        double speed;
        double seconds; // content 100 wide plus a band twice the height of 20, at the speed
    };
    // Both cases sweep 140 points, from -20 to 120, so at 40 points a second the sweep takes 140 /
    // 40 = 3.5 s, and at 230 it takes 140 / 230 s.
    for (const auto& c : {Case{40, 3.5}, Case{230, 140.0 / 230}}) {
        SCOPED_TRACE(c.speed);
        auto view = std::make_shared<ShimmeringView>(Rect{0, 0, 100, 20});
        view->setContentView(std::make_shared<Label>());
        view->setShimmeringSpeed(c.speed);
        view->setShimmeringOpacity(0.3);
        EXPECT_TRUE(view->band()->isHidden());
        EXPECT_FALSE(sweepOf(*view->band()));

        view->setShimmering(true);
        auto sweep = sweepOf(*view->band());
        ASSERT_TRUE(sweep);
        EXPECT_DOUBLE_EQ(sweep->duration, c.seconds);
        EXPECT_EQ(std::get<Point>(sweep->centre.from).x, -20);
        EXPECT_EQ(std::get<Point>(sweep->centre.to).x, 120);
        EXPECT_FALSE(view->band()->isHidden());
        EXPECT_EQ(view->band()->alpha(), 0.3);
        EXPECT_EQ(view->contentView()->frame(), view->bounds());

        view->setShimmering(false);
        EXPECT_TRUE(view->band()->isHidden());
        EXPECT_FALSE(sweepOf(*view->band()));
    }
}
