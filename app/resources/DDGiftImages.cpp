#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/Screen.h"

namespace DDImages {
namespace {

// The envelope is 290 x 400 points; the gift pop-up's offsets (147, 183, 55/72) are measured on it.
constexpr kit::Size kEnvelope{290, 400};
const kit::Color envelopeRed{0xE2 / 255.0, 0x4D / 255.0, 0x3D / 255.0, 1};
const kit::Color coverRed{0xEF / 255.0, 0x5B / 255.0, 0x4A / 255.0, 1};
const kit::Color shadowRed{0xC4 / 255.0, 0x3A / 255.0, 0x2D / 255.0, 1};
const kit::Color gold{0xF6 / 255.0, 0xC9 / 255.0, 0x56 / 255.0, 1};
const kit::Color white{1, 1, 1, 1};

// One character centred in a square of the side.
void drawCentred(kit::Canvas& canvas, std::string_view text, double side, double fontSize, kit::Color color)
{
    kit::TextStyle style;
    style.font = kit::Font{fontSize, true};
    style.color = color;
    style.alignment = kit::TextAlignment::Center;
    style.numberOfLines = 1;
    const double lineHeight = kit::measureTextBox(kit::AttributedString(std::string(text)), style, side).height;
    canvas.drawText(text, {0, (side - lineHeight) / 2, side, lineHeight}, style);
}

// The opened envelope's white face, warm at the bottom.
kit::Image giftBgWhite()
{
    kit::Canvas canvas(kEnvelope, kit::Screen::main().scale());
    canvas.fill(kit::Rect{{0, 0}, kEnvelope}, white);
    canvas.fill(kit::Rect{0, kEnvelope.height - 24, kEnvelope.width, 24}, kit::Color{1, 0xF1 / 255.0, 0xEC / 255.0, 1});
    return canvas.image();
}

// The closed envelope's red face.
kit::Image giftBgRed()
{
    kit::Canvas canvas(kEnvelope, kit::Screen::main().scale());
    canvas.fill(kit::Rect{{0, 0}, kEnvelope}, envelopeRed);
    return canvas.image();
}

// The envelope's flap, stretched by the pop-up (left cap 30, top cap 2): brighter red with a fold
// shadow along its lower edge.
kit::Image giftCover()
{
    kit::Canvas canvas({61, 72}, kit::Screen::main().scale());
    canvas.fill(kit::Rect{0, 0, 61, 72}, coverRed);
    canvas.fill(kit::Rect{0, 66, 61, 6}, shadowRed);
    return canvas.image();
}

// The open button: a gold coin with "开", 90 x 90 points.
kit::Image giftBtnOpen()
{
    kit::Canvas canvas({90, 90}, kit::Screen::main().scale());
    canvas.fill(kit::Path::oval({1, 1, 88, 88}), kit::Color{0xE0 / 255.0, 0xA8 / 255.0, 0x3A / 255.0, 1});
    canvas.fill(kit::Path::oval({5, 5, 80, 80}), gold);
    drawCentred(canvas, "开", 90, 38, kit::Color{0x8B / 255.0, 0x45 / 255.0, 0x13 / 255.0, 1});
    return canvas.image();
}

// The persona "青禾姐": a green disc with "青" in a white ring.
kit::Image persona(double side, double fontSize)
{
    kit::Canvas canvas({side, side}, kit::Screen::main().scale());
    canvas.fill(kit::Path::oval({0, 0, side, side}), white);
    canvas.fill(kit::Path::oval({3, 3, side - 6, side - 6}), kit::Color{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1});
    drawCentred(canvas, "青", side, fontSize, white);
    return canvas.image();
}

// The pop-ups' close icon, 32 x 52 points: a white ring with a cross, hanging on a line that meets
// the card below it.
kit::Image giftClose()
{
    kit::Canvas canvas({32, 52}, kit::Screen::main().scale());
    kit::Path ring = kit::Path::oval({1, 1, 30, 30});
    ring.lineWidth = 2;
    canvas.stroke(ring, white);
    kit::Path cross;
    cross.moveTo({10, 10});
    cross.lineTo({22, 22});
    cross.moveTo({22, 10});
    cross.lineTo({10, 22});
    cross.lineWidth = 2;
    canvas.stroke(cross, white);
    canvas.fill(kit::Rect{15, 31, 2, 21}, white);
    return canvas.image();
}

} // namespace

const Painters& giftPainters()
{
    static const Painters all = {
        {"gift_bg_red", giftBgRed},
        {"gift_bg_white", giftBgWhite},
        {"gift_btn_open", giftBtnOpen},
        {"gift_close", giftClose},
        {"gift_cover", giftCover},
        {"gift_qhj", [] { return persona(50, 24); }},
        {"gift_qhjBig", [] { return persona(72, 34); }},
    };
    return all;
}

} // namespace DDImages
