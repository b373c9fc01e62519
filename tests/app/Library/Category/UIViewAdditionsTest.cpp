/*
 * Tests two kinds of UIView helper. dd_contentStronger and dd_contentWeaker set content hugging
 * and compression resistance to 1000 or 250 on both axes, replacing earlier values. Each border
 * call adds a half-point line as a new top subview along the chosen edge, and an unknown edge code
 * adds nothing. A snapshot shows the lines drawn over the content.
 */
#include "app/Library/Category/UIView+Additions.h"

#include "kit/ui/Rendering.h"

#include <gtest/gtest.h>

TEST(UIViewAdditions, ContentPrioritiesOnBothAxes)
{
    using kit::LayoutAxis;
    struct Case {
        void (*mark)(kit::View&);
        float priority;
    };
    for (auto [mark, priority] : {Case{UIView::dd_contentStronger, 1000}, Case{UIView::dd_contentWeaker, 250}}) {
        kit::View view;
        // Starts at 500 on one axis each, so the helper must overwrite set values as well as
        // defaults.
        view.setContentHuggingPriority(500, LayoutAxis::Horizontal);
        view.setContentCompressionResistancePriority(500, LayoutAxis::Vertical);
        mark(view);
        for (auto axis : {LayoutAxis::Horizontal, LayoutAxis::Vertical}) {
            EXPECT_EQ(view.contentHuggingPriority(axis), priority);
            EXPECT_EQ(view.contentCompressionResistancePriority(axis), priority);
        }
    }
}

TEST(UIViewAdditions, BordersAreHairlinesAlongTheirEdgeAboveTheRest)
{
    auto view = std::make_shared<kit::View>(kit::Rect{0, 0, 320, 44});
    auto content = std::make_shared<kit::View>(kit::Rect{0, 0, 320, 44});
    content->setBackgroundColor({1, 1, 1, 1});
    view->addSubview(content);
    UIView::dd_addTopBorder(*view);
    UIView::dd_addTopBorder(*view);
    UIView::dd_addBottomBorder(*view);
    UIView::dd_addBorderWithType(*view, 4); // not an edge code: nothing
    view->layoutIfNeeded();

    const auto& subviews = view->subviews();
    // Two top borders from two calls plus one bottom border, all above the content subview.
    ASSERT_EQ(subviews.size(), 4u);
    EXPECT_EQ(subviews[0], content);
    EXPECT_EQ(subviews[1]->frame(), (kit::Rect{0, 0, 320, 0.5}));
    EXPECT_EQ(subviews[2]->frame(), (kit::Rect{0, 0, 320, 0.5}));
    EXPECT_EQ(subviews[3]->frame(), (kit::Rect{0, 43.5, 320, 0.5}));

    const kit::Image shot = kit::snapshot(*view);
    const kit::Pixel separator{0xD8, 0xD8, 0xD8, 255};
    EXPECT_EQ(shot.pixel(160 * 2, 0), separator); // one pixel at scale 2
    EXPECT_EQ(shot.pixel(160 * 2, 1), (kit::Pixel{255, 255, 255, 255}));
    // The bottom border sits at 43.5 points, which is row 87 at scale 2, the last of 88 rows.
    EXPECT_EQ(shot.pixel(160 * 2, 87), separator);
}
