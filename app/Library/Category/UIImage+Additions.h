#pragma once
// Theme images drawn in code from the palette: fills, the hairline separator, pills, cards,
// placeholders and the default avatars. Most are small stretchable pictures that views stretch
// while their corners and borders stay sharp. Kept images are made once and shared.
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"

#include <optional>

namespace UIImage {

// One hairline on a screen of the given scale: 1 / scale written with one decimal and read back,
// so 1.0, 0.5 and 0.3 (not 0.333) on scale 1, 2 and 3.
double dd_hairlineForScale(double scale);
// The main screen's hairline, computed on first use and kept.
double dd_hairline();

// A rectangle of the size filled with the colour, at scale 1 (1 x 1 without a size).
kit::ImagePtr dd_imageWithColor(kit::Color color, kit::Size size);
kit::ImagePtr dd_imageWithColor(kit::Color color);
// dd_placeHolderColor in one point; kept.
kit::ImagePtr dd_placeHolderImg();
// A square of one hairline in dd_separatorColor; kept.
kit::ImagePtr dd_sepLineImage();
// A rounded square of side 2r + 2 and radius r, stretchable with both caps ceil(r + 1).
kit::ImagePtr dd_roundImageWithCornerRadios(double radius, kit::Color color);
// A pill (h + 10) x h with the chosen corners rounded at h / 2, a border of lineWidth when a border
// colour is given; stretchable with the caps ceil((h + 10) / 2) and ceil(h / 2). Kept per arguments.
kit::ImagePtr dd_roundImageWithHeight(double height, kit::Color color, std::optional<kit::Color> borderColor);
kit::ImagePtr dd_roundImageWithHeight(
    double height, kit::Color color, std::optional<kit::Color> borderColor, unsigned corners, double lineWith);
// A 20 x 20 card: a rounded rectangle inset by the insets (white without a card colour), stroked
// one hairline in the border colour, over the background; stretchable with the caps left + 2 and
// top + 2. Without the last arguments the border is dd_separatorColor and the background
// dd_commonBackGroundColor. Insets must stay below 10 on each axis for the card to have an inside.
// Kept for each set of arguments.
kit::ImagePtr dd_cardImageWithInsets(kit::EdgeInsets insets, double cornerRadio, std::optional<kit::Color> receColor);
kit::ImagePtr dd_cardImageWithInsets(kit::EdgeInsets insets, double cornerRadio, std::optional<kit::Color> receColor,
    std::optional<kit::Color> borderColor);
kit::ImagePtr dd_cardImageWithInsets(kit::EdgeInsets insets, double cornerRadio, std::optional<kit::Color> receColor,
    std::optional<kit::Color> borderColor, std::optional<kit::Color> backgroundColor);
// The size filled with the colour except a clear centre of corner radius height / 2: laid over a
// square picture it makes the picture look round. Kept per arguments.
kit::ImagePtr dd_centerCircleImageWithSize(kit::Size size, kit::Color outerColor);
// One of "default_avatar_1" to "default_avatar_13", chosen at random on every call.
kit::ImagePtr dd_defaultAvatar();
// "default_avatar_gray"; kept.
kit::ImagePtr dd_defaultGrayAvatar();

// Drawn in its own colours, never tinted by a bar or a button.
kit::ImagePtr dd_originalImage(const kit::Image& image);
// Drawn at the opacity on a clear canvas of the same size at the screen's scale, with the same caps.
kit::ImagePtr dd_imageWithAlpha(const kit::Image& image, double alpha);

} // namespace UIImage
