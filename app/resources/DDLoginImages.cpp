/*
 * Paints the sign-in landing's images: a header with a sprout above a line of text, and two round
 * social sign-in buttons. The header's sprout is a stroked stem with two leaf paths meeting at its
 * top. Both buttons go through platformDisc, which fills a 60-point disc and then passes the
 * canvas to a callback that draws the mark on top. loginPainters exposes the three painters by
 * name for DDImages::imageNamed.
 */
#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/Screen.h"

#include <functional>

namespace DDImages {
namespace {

const kit::Color leafGreen{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1};
const kit::Color darkGreen{0x4E / 255.0, 0x8A / 255.0, 0x2E / 255.0, 1};
const kit::Color white{1, 1, 1, 1};

// One leaf from the stem's top, pointing right or left.
kit::Path leaf(kit::Point base, double length, bool right)
{
    // The sign flips every x offset, so a left leaf mirrors a right one of the same length.
    const double sign = right ? 1 : -1;
    kit::Path path;
    path.moveTo(base);
    // Example: with base (112, 34) and length 30 pointing right, the first curve ends at the tip
    // (142, 13).
    path.curveTo({base.x + sign * length * 0.2, base.y - length * 0.6},
        {base.x + sign * length * 0.8, base.y - length * 0.5}, {base.x + sign * length, base.y - length * 0.7});
    // The second curve returns to the base along the leaf's lower edge, closing the shape.
    path.curveTo({base.x + sign * length * 0.7, base.y - length * 0.1},
        {base.x + sign * length * 0.3, base.y + length * 0.05}, base);
    path.close();
    return path;
}

// The landing's header, 224 x 100 points: a sprout over the app's name.
kit::Image loginHeader()
{
    const double width = 224, height = 100;
    kit::Canvas canvas({width, height}, kit::Screen::main().scale());
    // The stem runs from y 52 up to 34, where both leaves start. The right leaf (30) is longer
    // than the left (24), so the sprout is lopsided.
    const kit::Point top{width / 2, 34};
    kit::Path stem;
    stem.moveTo({width / 2, 52});
    stem.lineTo(top);
    stem.lineWidth = 3;
    canvas.stroke(stem, darkGreen);
    canvas.fill(leaf(top, 30, true), leafGreen);
    canvas.fill(leaf(top, 24, false), leafGreen);
    kit::TextStyle style;
    style.font = kit::Font{26, true};
    style.color = darkGreen;
    style.alignment = kit::TextAlignment::Center;
    style.numberOfLines = 1;
    // The text box begins at y 56, just below the stem's foot at 52.
    canvas.drawText("Tillora", {0, 56, width, 36}, style);
    return canvas.image();
}

// A social sign-in button, 60 x 60 points: a disc of the platform's colour with its mark.
kit::Image platformDisc(kit::Color colour, const std::function<void(kit::Canvas&)>& mark)
{
    kit::Canvas canvas({60, 60}, kit::Screen::main().scale());
    canvas.fill(kit::Path::oval({0, 0, 60, 60}), colour);
    // The mark is drawn after the disc, so it sits on top. The callback receives the local canvas
    // by reference and must not keep it past this call.
    mark(canvas);
    return canvas.image();
}

kit::Image loginQQ()
{
    return platformDisc(kit::Color{0x12 / 255.0, 0xB7 / 255.0, 0xF5 / 255.0, 1}, [](kit::Canvas& canvas) {
        // A penguin's outline: round head on a rounder body.
        canvas.fill(kit::Path::oval({21, 12, 18, 18}), white);
        // The head (y 12 to 30) overlaps the body (y 24 to 48), so the two ovals read as one
        // shape. The eyes follow in black.
        canvas.fill(kit::Path::oval({17, 24, 26, 24}), white);
        canvas.fill(kit::Path::oval({25, 18, 3, 4}), kit::Color{0, 0, 0, 1});
        canvas.fill(kit::Path::oval({32, 18, 3, 4}), kit::Color{0, 0, 0, 1});
    });
}

kit::Image loginWeixin()
{
    return platformDisc(kit::Color{0x2D / 255.0, 0xC1 / 255.0, 0x00 / 255.0, 1}, [](kit::Canvas& canvas) {
        // Two speech bubbles, the smaller in front.
        canvas.fill(kit::Path::oval({11, 15, 26, 21}), white);
        canvas.fill(kit::Path::oval({26, 26, 22, 18}), white);
        // The front bubble is filled and then outlined in the disc's own green, which cuts a gap
        // between it and the larger bubble where they overlap.
        canvas.stroke(kit::Path::oval({26, 26, 22, 18}), kit::Color{0x2D / 255.0, 0xC1 / 255.0, 0x00 / 255.0, 1});
    });
}

} // namespace

// A function-local static, built once and searched by imageNamed.
const Painters& loginPainters()
{
    static const Painters all = {
        {"login_header", loginHeader},
        {"login_qq", loginQQ},
        {"login_weixin", loginWeixin},
    };
    return all;
}

} // namespace DDImages
