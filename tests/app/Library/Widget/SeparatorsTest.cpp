/*
 * Tests TLSepLineView and ZDBorderView. TLSepLineView shows dd_sepLineImage whichever constructor
 * makes it, even one given another image, and stretches it across its width. ZDBorderView draws
 * the edges named by a bit mask in its border colour over white.
 */
#include "app/Library/Widget/TLSepLineView.h"
#include "app/Library/Widget/ZDBorderView.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "kit/ui/Rendering.h"

#include <gtest/gtest.h>

TEST(TLSepLineView, AlwaysShowsTheSeparatorPictureStretched)
{
    // A 4 by 4 red image passed to the constructor, which the view still replaces with the
    // separator picture.
    auto other = UIImage::dd_imageWithColor({1, 0, 0, 1}, {4, 4});
    for (const auto& line : {std::make_shared<TLSepLineView>(),
             std::make_shared<TLSepLineView>(kit::Rect{0, 0, 320, 1}), std::make_shared<TLSepLineView>(other)}) {
        EXPECT_EQ(line->image(), UIImage::dd_sepLineImage());
    }
    TLSepLineView line({0, 0, 320, 1});
    const kit::Image shot = kit::snapshot(line);
    // Separator grey in the last column of the first row shows the picture spans the full 320
    // points.
    EXPECT_EQ(shot.pixel(shot.pixelWidth() - 1, 0), (kit::Pixel{0xD8, 0xD8, 0xD8, 255})) << "across the whole width";
}

TEST(ZDBorderView, DrawsTheEdgesItsMaskNames)
{
    constexpr kit::Pixel line{0xD8, 0xD8, 0xD8, 255};
    constexpr kit::Pixel white{255, 255, 255, 255};
    struct Case {
        unsigned mask;
        bool top, right, bottom, left;
    };
    // 8 is the bottom, so 10 adds the top, and 20 is the right and left pair. 30 names all four,
    // while 1 alone draws nothing.
    const Case cases[] = {
        {30, true, true, true, true},
        {10, true, false, true, false},
        {20, false, true, false, true},
        {8, false, false, true, false},
        {1, false, false, false, false},
        {0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        ZDBorderView view({0, 0, 40, 20});
        view.setBorderType(c.mask);
        EXPECT_EQ(view.hasBorderWithType(ZDBorderView::Top), c.top);
        EXPECT_EQ(view.hasBorderWithType(ZDBorderView::Left), c.left);
        const kit::Image shot = kit::snapshot(view);
        const int w = shot.pixelWidth(), h = shot.pixelHeight();
        // The middle of each edge (half of each one-point line lies inside the view).
        EXPECT_EQ(shot.pixel(w / 2, 0), c.top ? line : white);
        EXPECT_EQ(shot.pixel(w - 1, h / 2), c.right ? line : white);
        EXPECT_EQ(shot.pixel(w / 2, h - 1), c.bottom ? line : white);
        EXPECT_EQ(shot.pixel(0, h / 2), c.left ? line : white);
        // The centre shows the white background whatever the mask.
        EXPECT_EQ(shot.pixel(w / 2, h / 2), white);
    }
}

TEST(ZDBorderView, StartsWithAllEdgesInTheSeparatorColourAndRedrawsOnResize)
{
    ZDBorderView view({0, 0, 40, 20});
    // The default mask of 30 draws all four edges.
    EXPECT_EQ(view.borderType(), 30u);
    EXPECT_EQ(view.borderColor(), UIColor::dd_separatorColor());
    EXPECT_EQ(view.backgroundColor(), (kit::Color{1, 1, 1, 1}));

    view.setBorderColor({1, 0, 0, 1});
    kit::Image shot = kit::snapshot(view);
    EXPECT_EQ(shot.pixel(shot.pixelWidth() / 2, 0), (kit::Pixel{255, 0, 0, 255}));

    // A red right column in the 60-wide snapshot shows the border was redrawn for the new bounds.
    view.setFrame({0, 0, 60, 20});
    shot = kit::snapshot(view);
    EXPECT_EQ(shot.pixel(shot.pixelWidth() - 1, shot.pixelHeight() / 2), (kit::Pixel{255, 0, 0, 255}))
        << "the right edge moved with the bounds";
}
