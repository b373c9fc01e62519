/*
 * Tests the frame helpers: each setter changes one part of the frame and keeps the rest. Setters
 * take a float, so 10.3f is stored as double(10.3f), not 10.3, and getters return floats.
 */
#include "app/Library/Category/UIView+FrameAdditions.h"

#include <gtest/gtest.h>

TEST(UIViewFrameAdditions, SettersRoundToSinglePrecisionAndKeepTheRest)
{
    kit::View view(kit::Rect{1, 2, 30, 40});
    UIView::setX(view, 10.3f);
    EXPECT_EQ(view.frame().minX(), double(10.3f));
    EXPECT_NE(view.frame().minX(), 10.3);
    EXPECT_EQ(view.frame().size, (kit::Size{30, 40}));
    EXPECT_EQ(view.frame().minY(), 2);

    UIView::setY(view, 7.5f);
    UIView::setWidth(view, 100);
    UIView::setHeight(view, 0.1f);
    EXPECT_EQ(view.frame(), (kit::Rect{double(10.3f), 7.5, 100, double(0.1f)}));
    EXPECT_EQ(UIView::y(view), 7.5f);
    EXPECT_EQ(UIView::width(view), 100.0f);
    EXPECT_EQ(UIView::height(view), 0.1f);
}
