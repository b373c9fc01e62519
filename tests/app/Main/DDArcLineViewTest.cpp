/*
 * Tests DDArcLineView's circle geometry and its drawing. circleRadius is checked against a worked
 * value and against the rule that the circle's sides cross the view's edges one point below its
 * bottom. A snapshot of a 44 x 13 view is then sampled in points scaled by the screen factor.
 */
#include "app/Main/DDArcLineView.h"

#include "kit/graphics/Image.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DDArcLineView, CircleTouchesTheTopAndLeavesThroughBothSidesBelowTheBottom)
{
    EXPECT_NEAR(DDArcLineView::circleRadius({44, 13}), 25.12, 0.005);
    // For any size: the centre is at R + 1, so the circle meets x = 0 at h + 1.
    for (kit::Size size : {kit::Size{44, 13}, kit::Size{100, 20}, kit::Size{30, 10}}) {
        const double r = DDArcLineView::circleRadius(size);
        const double centreY = r + 1;
        // With 44 x 13: r ≈ 25.12, so the centre is at 26.12 and sqrt(631.0 − 484) ≈ 12.12, which
        // gives about 14 = 13 + 1.
        const double yAtSide = centreY - std::sqrt(r * r - size.width * size.width / 4);
        EXPECT_NEAR(yAtSide, size.height + 1, 1e-9) << size.width << " x " << size.height;
    }
}

// White inside the circle, a grey edge along its top, clear above it.
TEST(DDArcLineView, DrawsAWhiteDomeWithAGreyEdge)
{
    DDArcLineView dome({0, 0, 44, 13});
    const kit::Image picture = kit::snapshot(dome);
    const int scale = int(kit::Screen::main().scale());
    auto at = [&](double x, double y) { return picture.pixel(int(x * scale), int(y * scale)); };

    EXPECT_EQ(at(22, 8), (kit::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(at(1, 1).alpha, 0) << "the corner above the circle stays clear";
    EXPECT_EQ(at(22, 0).alpha, 0) << "the circle's top is 1 point below the view's";
    int row = 0;
    // Scans down the middle column to the first pixel that is not clear, the dome's top edge.
    while (row < 13 * scale && picture.pixel(22 * scale, row).alpha == 0)
        ++row;
    EXPECT_LE(row, 2 * scale) << "the edge lies about 1 point down";
    EXPECT_LT(picture.pixel(22 * scale, row).red, 230) << "a grey edge, not the white fill";
}
