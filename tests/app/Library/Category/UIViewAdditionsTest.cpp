#include "app/Library/Category/UIView+Additions.h"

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
        view.setContentHuggingPriority(500, LayoutAxis::Horizontal);
        view.setContentCompressionResistancePriority(500, LayoutAxis::Vertical);
        mark(view);
        for (auto axis : {LayoutAxis::Horizontal, LayoutAxis::Vertical}) {
            EXPECT_EQ(view.contentHuggingPriority(axis), priority);
            EXPECT_EQ(view.contentCompressionResistancePriority(axis), priority);
        }
    }
}
