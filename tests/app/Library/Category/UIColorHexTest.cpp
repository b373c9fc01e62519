/*
 * Checks that hex colours are read by dividing each byte by 255 in single precision and widening
 * the result, and that the palette colours match. byte and rgb rebuild the expected colours the
 * same way, so EXPECT_EQ can compare them exactly. A double division such as 149 / 255.0 gives a
 * different value, as a later line asserts.
 */
#include "app/Library/Category/UIColor+Hex.h"

#include <gtest/gtest.h>

namespace {

// A byte over 255 in single precision, widened: how the app's palette computes components.
double byte(int value)
{
    // Dividing happens in float and only the quotient is widened, so the float rounding survives
    // in the double.
    return static_cast<double>(static_cast<float>(value) / 255.0f);
}

kit::Color rgb(int r, int g, int b, double alpha = 1)
{
    return {byte(r), byte(g), byte(b), alpha};
}

} // namespace

TEST(UIColorHex, ReadsRGBOrARGBBySingleDivisions)
{
    struct Case {
        std::uint32_t hex;
        kit::Color expected;
    };
    // A value above 0xFFFFFF has its top byte read as alpha. A top byte of 0 is read as plain RGB,
    // so 0x00FFFFFF equals 0xFFFFFF and is opaque white, while 0x01000000 is black at alpha 1/255.
    const Case cases[] = {
        {0x95CF58, rgb(149, 207, 88)},
        {0x80000000, rgb(0, 0, 0, byte(128))},
        {0xFF333333, rgb(0x33, 0x33, 0x33, 1)},
        {0x00FFFFFF, rgb(255, 255, 255)}, // an alpha byte of 0 cannot mean transparent
        {0x01000000, rgb(0, 0, 0, byte(1))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIColor::dd_colorWithHex(c.hex), c.expected) << std::hex << c.hex;
    EXPECT_EQ(UIColor::dd_colorWithHex(0x00FFFFFF), UIColor::dd_colorWithHex(0xFFFFFF));
    EXPECT_NE(UIColor::dd_colorWithHex(0x95CF58).red, 149 / 255.0) << "not a double division";
    // dd_colorWithAlphaHex reads the top byte even when it is 0, so the same value gives alpha 0
    // there.
    EXPECT_EQ(UIColor::dd_colorWithAlphaHex(0x00FFFFFF).alpha, 0) << "the alpha reading itself takes 0";
}

TEST(UIColorHex, PaletteValues)
{
    struct Case {
        const char* name;
        kit::Color (*color)();
        kit::Color expected;
    };
    // The placeholder text colour and the highlight colour are plain doubles rather than byte
    // quotients, so they are compared with 0.6 and 0.95 directly.
    const Case cases[] = {
        {"dd_textColorA", UIColor::dd_textColorA, rgb(0x33, 0x33, 0x33)},
        {"dd_textColorB", UIColor::dd_textColorB, rgb(0x83, 0x83, 0x83)},
        {"dd_textColorC", UIColor::dd_textColorC, rgb(0xBE, 0xBE, 0xBE)},
        {"dd_textPlaceHolderColor", UIColor::dd_textPlaceHolderColor, {0.6, 0.6, 0.6, 1}},
        {"dd_placeHolderColor", UIColor::dd_placeHolderColor, rgb(0xF0, 0xF0, 0xF0)},
        {"dd_commonBackGroundColor", UIColor::dd_commonBackGroundColor, rgb(0xEE, 0xEE, 0xEE)},
        {"dd_controllerBgColor", UIColor::dd_controllerBgColor, rgb(241, 241, 241)},
        {"dd_separatorColor", UIColor::dd_separatorColor, rgb(0xD8, 0xD8, 0xD8)},
        {"dd_highLightColor", UIColor::dd_highLightColor, {0.95, 0.95, 0.95, 1}},
        {"dd_lightGreenColor", UIColor::dd_lightGreenColor, rgb(0x95, 0xCF, 0x58)},
        {"dd_themeBlackColor", UIColor::dd_themeBlackColor, rgb(0x43, 0x43, 0x43)},
        {"dd_textBlueColor", UIColor::dd_textBlueColor, rgb(0x50, 0x72, 0xA8)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.color(), c.expected) << c.name;
}
