#pragma once
// The theme palette: every colour the app paints with. Constants, nothing cached.
#include "kit/graphics/Color.h"

#include <cstdint>

namespace UIColor {

// 0xRRGGBB with alpha 1, or 0xAARRGGBB when the top byte is not 0.
kit::Color dd_colorWithHex(std::uint32_t hex);
// 0xAARRGGBB.
kit::Color dd_colorWithAlphaHex(std::uint32_t hex);

kit::Color dd_textColorA();
kit::Color dd_textColorB();
kit::Color dd_textColorC();
kit::Color dd_textPlaceHolderColor();
kit::Color dd_placeHolderColor();
kit::Color dd_commonBackGroundColor();
kit::Color dd_controllerBgColor();
kit::Color dd_separatorColor();
kit::Color dd_highLightColor();
kit::Color dd_lightGreenColor();
kit::Color dd_themeBlackColor();
kit::Color dd_textBlueColor();

} // namespace UIColor
