/*
 * Checks the image view's placement rule for each content mode, its natural size and layout
 * requests, and its drawing. The drawing checks cover the highlighted image, template tinting, and
 * a stretchable image whose caps keep one-pixel borders. Placement is tested through the static
 * ImageView::placement, the rest through views built from solid images and read back by snapshot.
 */
#include "kit/ui/controls/ImageView.h"

#include "kit/ui/Rendering.h"

#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

using namespace kit;
using namespace kit::test;

namespace {

// Builds a solid image of w by h pixels; at scale 2, 40 by 20 pixels is 20 by 10 points.
ImagePtr filled(int w, int h, double scale, Pixel colour)
{
    Image image(w, h, scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colour);
    return std::make_shared<Image>(std::move(image));
}

} // namespace

TEST(ImageView, PlacementByContentMode)
{
    const Rect bounds{0, 0, 100, 50};
    const Size picture{20, 10};
    const Size wide{200, 50};
    struct Case {
        ContentMode mode;
        Size image;
        Rect expected;
    };
    // With bounds 100 by 50 and a 200 by 50 image, aspect fit scales by min(0.5, 1) to 100 by 25,
    // centred at y 12.5; aspect fill scales by max, 1, leaving 200 by 50 centred at x -50. The 20
    // by 10 picture keeps its size and is only positioned, e.g. centred at (40, 20).
    const Case cases[] = {
        {ContentMode::ScaleToFill, wide, bounds},
        {ContentMode::ScaleAspectFit, wide, {0, 12.5, 100, 25}},
        {ContentMode::ScaleAspectFill, wide, {-50, 0, 200, 50}},
        {ContentMode::Center, picture, {40, 20, 20, 10}},
        {ContentMode::Top, picture, {40, 0, 20, 10}},
        {ContentMode::Bottom, picture, {40, 40, 20, 10}},
        {ContentMode::Left, picture, {0, 20, 20, 10}},
        {ContentMode::Right, picture, {80, 20, 20, 10}},
        {ContentMode::TopLeft, picture, {0, 0, 20, 10}},
        {ContentMode::TopRight, picture, {80, 0, 20, 10}},
        {ContentMode::BottomLeft, picture, {0, 40, 20, 10}},
        {ContentMode::BottomRight, picture, {80, 40, 20, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageView::placement(c.image, bounds, c.mode), c.expected) << int(c.mode);
}

TEST(ImageView, NaturalSizeIsThePicturesSizeInPoints)
{
    auto superview = std::make_shared<View>();
    auto view = std::make_shared<ImageView>(filled(40, 20, 2, redPixel));
    superview->addSubview(view);
    EXPECT_EQ(view->frame(), (Rect{0, 0, 20, 10}));
    EXPECT_EQ(view->intrinsicContentSize(), (Size{20, 10}));
    EXPECT_FALSE(view->isUserInteractionEnabled());
    // A new natural size asks the superview for a layout; the same size does not.
    superview->layoutIfNeeded();
    view->setImage(filled(40, 20, 2, bluePixel));
    // Same 20 by 10 point size, so no layout is requested.
    EXPECT_FALSE(superview->needsLayout());
    view->setImage(nullptr);
    EXPECT_EQ(view->intrinsicContentSize(), (Size{NoIntrinsicMetric, NoIntrinsicMetric}));
    EXPECT_TRUE(superview->needsLayout());
}

TEST(ImageView, DrawsByModeHighlightAndTint)
{
    auto view = std::make_shared<ImageView>(Rect{0, 0, 100, 50});
    view->setBackgroundColor({1, 1, 1, 1});
    view->setImage(filled(2, 2, 1, redPixel));
    view->setContentMode(ContentMode::ScaleAspectFit); // a 50 x 50 square in the middle
    Image shot = snapshot(*view);
    EXPECT_EQ(at(shot, 10, 25), whitePixel);
    EXPECT_EQ(at(shot, 50, 25), redPixel);

    view->setHighlightedImage(filled(2, 2, 1, greenPixel));
    // A highlighted image alone changes nothing until the view is highlighted.
    EXPECT_EQ(at(snapshot(*view), 50, 25), redPixel);
    view->setHighlighted(true);
    EXPECT_EQ(at(snapshot(*view), 50, 25), greenPixel);

    view->setHighlighted(false);
    view->setImage(
        std::make_shared<Image>(filled(2, 2, 1, redPixel)->withRenderingMode(ImageRenderingMode::AlwaysTemplate)));
    view->setTintColor({0, 0, 1, 1});
    // A template image is drawn in the tint colour, so the red picture shows blue.
    EXPECT_EQ(at(snapshot(*view), 50, 25), bluePixel);
}

TEST(ImageView, StretchedCardKeepsItsEdgesOnePixelWide)
{
    // 10 x 10 points at scale 2: a white inside with a one-pixel blue frame, caps 4 and 4.
    Image card(20, 20, 2);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            card.setPixel(x, y, (x == 0 || y == 0 || x == 19 || y == 19) ? bluePixel : whitePixel);
    auto view = std::make_shared<ImageView>(Rect{0, 0, 300, 80});
    view->setImage(std::make_shared<Image>(card.stretchable(4, 4)));
    Image shot = snapshot(*view);
    // The snapshot is at scale 2, 600 by 160 pixels: the left column stays blue and the next one
    // white, so the stretch does not widen the one-pixel border; the bottom row and the corner are
    // checked the same way.
    EXPECT_EQ(shot.pixel(0, 80), bluePixel);
    EXPECT_EQ(shot.pixel(1, 80), whitePixel);
    EXPECT_EQ(shot.pixel(300, 159), bluePixel);
    EXPECT_EQ(shot.pixel(300, 158), whitePixel);
    EXPECT_EQ(shot.pixel(599, 0), bluePixel);
}
