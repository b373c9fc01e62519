/*
 * Paints the mine tab's row icons, each a single white character centred on a rounded tile.
 * rowIcon fills the tile, measures the character across 24 points and centres the text box
 * vertically. rgb turns 0–255 channel values into the fractional colour the canvas takes.
 * minePainters binds each row name to its character and tile colour.
 */
#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/Screen.h"

#include <string_view>

namespace DDImages {
namespace {

// A mine-tab row's icon, 24 x 24 points: one white character on a rounded tile of the row's colour.
kit::Image rowIcon(std::string_view character, kit::Color tile)
{
    kit::Canvas canvas({24, 24}, kit::Screen::main().scale());
    canvas.fill(kit::Path::roundedRect({0, 0, 24, 24}, 5), tile);
    kit::TextStyle style;
    style.font = kit::Font{14, true};
    style.color = kit::Color{1, 1, 1, 1};
    style.alignment = kit::TextAlignment::Center;
    style.numberOfLines = 1;
    const kit::AttributedString text{std::string(character)};
    // The text is centred vertically. For a measured height of 17, the box starts at (24 − 17) / 2
    // = 3.5.
    const double lineHeight = kit::measureTextBox(text, style, 24).height;
    canvas.drawText(character, {0, (24 - lineHeight) / 2, 24, lineHeight}, style);
    return canvas.image();
}

kit::Color rgb(int red, int green, int blue)
{
    // Example: 0x4A is 74, which gives a red of 74 / 255 ≈ 0.29.
    return kit::Color{red / 255.0, green / 255.0, blue / 255.0, 1};
}

} // namespace

const Painters& minePainters()
{
    // Painters take no arguments, so each row's character and colour are captured in a lambda.
    static const Painters all = {
        {"mine_row_history", [] { return rowIcon("阅", rgb(0x4A, 0x90, 0xE2)); }},
        {"mine_row_favourite", [] { return rowIcon("藏", rgb(0xF5, 0xA6, 0x23)); }},
        {"mine_row_crops", [] { return rowIcon("苗", rgb(0x5C, 0xB8, 0x5C)); }},
        {"mine_row_cropquestions", [] { return rowIcon("问", rgb(0x3E, 0xA0, 0x8C)); }},
        {"mine_row_recipes", [] { return rowIcon("方", rgb(0x8E, 0x6C, 0xC8)); }},
        {"mine_row_promotions", [] { return rowIcon("惠", rgb(0xF0, 0x5A, 0x4A)); }},
        {"mine_row_invite", [] { return rowIcon("邀", rgb(0xE8, 0x7E, 0x2C)); }},
        {"mine_row_feedback", [] { return rowIcon("言", rgb(0x6C, 0x8E, 0xAD)); }},
        {"mine_row_settings", [] { return rowIcon("设", rgb(0x8A, 0x8A, 0x8A)); }},
    };
    return all;
}

} // namespace DDImages
