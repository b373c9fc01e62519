/*
 * Builds colours from packed hex integers, and names the theme palette as fixed hex values or grey
 * levels.
 */
#include "app/Library/Category/UIColor+Hex.h"

namespace UIColor {
namespace {

// Byte divisions are done in single precision, as the app always did, then widened.
double byteComponent(std::uint32_t byte)
{
    // Masks the low byte first, so callers can pass a shifted word. For example, 0x95CF58 >> 8 is
    // 0x95CF, which masks to 0xCF = 207 and gives 207 / 255 ≈ 0.812.
    return static_cast<double>(static_cast<float>(byte & 0xFF) / 255.0f);
}

} // namespace

kit::Color dd_colorWithHex(std::uint32_t hex)
{
    // A nonzero top byte means the value carries alpha, so 0x80FF0000 is red at alpha 128 / 255. A
    // fully transparent colour has a zero top byte, so it comes out opaque here and needs
    // dd_colorWithAlphaHex.
    if (hex >> 24)
        return dd_colorWithAlphaHex(hex);
    return {byteComponent(hex >> 16), byteComponent(hex >> 8), byteComponent(hex), 1};
}

kit::Color dd_colorWithAlphaHex(std::uint32_t hex)
{
    return {byteComponent(hex >> 16), byteComponent(hex >> 8), byteComponent(hex), byteComponent(hex >> 24)};
}

kit::Color dd_textColorA()
{
    return dd_colorWithHex(0x333333);
}
kit::Color dd_textColorB()
{
    return dd_colorWithHex(0x838383);
}
kit::Color dd_textColorC()
{
    return dd_colorWithHex(0xBEBEBE);
}
kit::Color dd_textPlaceHolderColor()
{
    // A grey level built by kit, not a hex value, so it skips the single-precision byte path.
    return kit::Color::white(0.6);
}
kit::Color dd_placeHolderColor()
{
    return dd_colorWithHex(0xF0F0F0);
}
kit::Color dd_commonBackGroundColor()
{
    return dd_colorWithHex(0xEEEEEE);
}
kit::Color dd_controllerBgColor()
{
    return dd_colorWithHex(0xF1F1F1);
}
kit::Color dd_separatorColor()
{
    return dd_colorWithHex(0xD8D8D8);
}
kit::Color dd_highLightColor()
{
    return kit::Color::white(0.95);
}
kit::Color dd_lightGreenColor()
{
    return dd_colorWithHex(0x95CF58);
}
kit::Color dd_themeBlackColor()
{
    return dd_colorWithHex(0x434343);
}
kit::Color dd_textBlueColor()
{
    return dd_colorWithHex(0x5072A8);
}

} // namespace UIColor
