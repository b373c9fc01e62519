/*
 * Checks the two colour effects on tiny images: a tint must keep each pixel's alpha share and the
 * image's scale and cap insets, and saturation, brightness and contrast must give exact expected
 * pixels.
 */
#include "kit/graphics/ImageEffects.h"

#include <gtest/gtest.h>

using namespace kit;

TEST(ImageEffects, TintKeepsTheShapeAndCaps)
{
    Image image = Image(2, 1, 2).stretchable(0, 0).resizable({0, 0.5, 0, 0.5});
    image.setPixel(0, 0, {10, 200, 30, 255});
    image.setPixel(1, 0, {10, 200, 30, 0});
    // Tint alpha 0.5 on an opaque pixel gives 255 × 0.5 = 127.5, expected as 128; a transparent
    // pixel stays transparent.
    Image tinted = tintedImage(image, {1, 0, 0, 0.5});
    EXPECT_EQ(tinted.pixel(0, 0), (Pixel{255, 0, 0, 128}));
    EXPECT_EQ(tinted.pixel(1, 0).alpha, 0);
    EXPECT_EQ(tinted.capInsets(), image.capInsets());
    EXPECT_EQ(tinted.scale(), 2);
}

TEST(ImageEffects, ColorControls)
{
    Image image(1, 1);
    image.setPixel(0, 0, {255, 0, 0, 200});
    struct Case {
        const char* name;
        double saturation, brightness, contrast;
        Pixel expected;
    };
    // Alpha 200 never changes. The contrast rows fit scaling around 127.5: half contrast takes 255
    // to 191.25 → 191 and 0 to 63.75 → 64, and zero contrast flattens everything to 128.
    const Case cases[] = {
        {"unchanged", 1, 0, 1, {255, 0, 0, 200}},
        {"grey", 0, 0, 1, {54, 54, 54, 200}}, // luminance of red: 0.2125
        {"brighter", 1, 0.2, 1, {255, 51, 51, 200}},
        {"flat contrast", 1, 0, 0, {128, 128, 128, 200}},
        {"half contrast", 1, 0, 0.5, {191, 64, 64, 200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colorControls(image, c.saturation, c.brightness, c.contrast).pixel(0, 0), c.expected) << c.name;
}
