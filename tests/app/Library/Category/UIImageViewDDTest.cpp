/*
 * Checks that UIImageView::dd_aspectRatio ties an image view's height to its picture's
 * width-to-height ratio at whatever width other constraints give it. Each case lays the view out
 * at width 300 against a weak height of 40. It then swaps in a square picture to show that the
 * ratio taken at the call is kept.
 */
#include "app/Library/Category/UIImageView+dd.h"

#include "kit/ui/constraints/ConstraintMaker.h"

#include <gtest/gtest.h>

TEST(UIImageViewDD, HeightFollowsThePicturesProportions)
{
    struct Case {
        const char* name;
        kit::ImagePtr picture;
        double height;
    };
    // Height is 300 × height ÷ width. So 300 × 100 ÷ 200 = 150, and 300 × 200 ÷ 100 = 600: a scale
    // of 2 leaves the ratio unchanged.
    const Case cases[] = {
        {"200 x 100 at width 300", std::make_shared<const kit::Image>(200, 100), 150},
        {"scale 2 counts points", std::make_shared<const kit::Image>(100, 200, 2), 600},
        {"no picture: nothing added", nullptr, 40},
    };
    for (const auto& c : cases) {
        auto holder = std::make_shared<kit::View>(kit::Rect{0, 0, 375, 667});
        auto view = std::make_shared<kit::ImageView>(kit::Rect{});
        view->setImage(c.picture);
        holder->addSubview(view);
        kit::makeConstraints(*view, [&](kit::ConstraintMaker& make) {
            make.top().left().equalTo(holder);
            make.width().equalTo(300);
            // Priority 250 lets an added ratio constraint win, and with no picture this is the
            // only height, so 40 remains.
            make.height().equalTo(40).priority(250);
        });
        UIImageView::dd_aspectRatio(*view);
        holder->layoutIfNeeded();
        EXPECT_EQ(view->frame().size, (kit::Size{300, c.height})) << c.name;

        view->setImage(std::make_shared<const kit::Image>(10, 10)); // a later picture changes nothing
        holder->layoutIfNeeded();
        EXPECT_EQ(view->frame().height(), c.height) << c.name;
    }
}
