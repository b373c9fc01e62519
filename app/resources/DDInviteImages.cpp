#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/Screen.h"

namespace DDImages {
namespace {

// The invitation screen's gold coin, 90 x 90 points: a gold disc with a darker rim and "金" in the middle.
kit::Image mineCoin()
{
    kit::Canvas canvas({90, 90}, kit::Screen::main().scale());
    canvas.fill(kit::Path::oval({1, 1, 88, 88}), kit::Color{0xE0 / 255.0, 0xA2 / 255.0, 0x1B / 255.0, 1});
    canvas.fill(kit::Path::oval({8, 8, 74, 74}), kit::Color{0xF8 / 255.0, 0xC8 / 255.0, 0x3C / 255.0, 1});
    kit::TextStyle style;
    style.font = kit::Font{38, true};
    style.color = kit::Color{0xB0 / 255.0, 0x74 / 255.0, 0x08 / 255.0, 1};
    style.alignment = kit::TextAlignment::Center;
    style.numberOfLines = 1;
    const double lineHeight = kit::measureTextBox(kit::AttributedString("金"), style, 90).height;
    canvas.drawText("金", {0, (90 - lineHeight) / 2, 90, lineHeight}, style);
    return canvas.image();
}

} // namespace

const Painters& invitePainters()
{
    static const Painters all = {
        {"mine_coin", mineCoin},
    };
    return all;
}

} // namespace DDImages
