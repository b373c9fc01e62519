/*
 * Paints the root tab bar's images. Each of the four slot icons takes an ink colour and draws
 * outlines on a 25-point canvas with a shared line width, so the table builds the normal and
 * selected forms from one function, passing grey or green. The quick-ask button is a separate
 * filled disc with a plus. tabPainters binds each name, and the H suffix marks the green forms.
 */
#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

#include <numbers>

namespace DDImages {
namespace {

const kit::Color tabGrey{0x83 / 255.0, 0x83 / 255.0, 0x83 / 255.0, 1};
const kit::Color tabGreen{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1};
const kit::Color tabWhite{1, 1, 1, 1};

// Every slot icon is 25 x 25 points, drawn in one colour: grey normally, green when selected.
constexpr double kIconSide = 25;
// One stroke width for all the outlines keeps the four icons matching in weight.
constexpr double kIconLine = 1.8;

kit::Canvas iconCanvas()
{
    return kit::Canvas({kIconSide, kIconSide}, kit::Screen::main().scale());
}

// Questions: a speech bubble with a question mark inside.
kit::Image askIcon(kit::Color ink)
{
    auto canvas = iconCanvas();
    kit::Path bubble = kit::Path::roundedRect({2.5, 3, 20, 15}, 4);
    bubble.lineWidth = kIconLine;
    canvas.stroke(bubble, ink);
    kit::Path tail;
    // The bubble ends at y 3 + 15 = 18, so the tail starts on its bottom border and is stroked
    // open, not closed.
    tail.moveTo({7, 17.5});
    tail.lineTo({6, 22.5});
    tail.lineTo({12, 17.5});
    tail.lineWidth = kIconLine;
    canvas.stroke(tail, ink);
    kit::Path mark;
    // The mark's arc has centre (12.5, 8.5) and radius 2.6. Its end angle 2.4π lands at about
    // (13.3, 11), and the stem runs from there to (12.5, 12.5). The dot below is centred at about
    // (12.5, 14.9).
    mark.addArc({12.5, 8.5}, 2.6, std::numbers::pi, 2.4 * std::numbers::pi, true);
    mark.lineTo({12.5, 12.5});
    mark.lineWidth = 1.6;
    canvas.stroke(mark, ink);
    canvas.fill(kit::Path::oval({11.6, 14, 1.8, 1.8}), ink);
    return canvas.image();
}

// Search: a magnifying glass.
kit::Image searchIcon(kit::Color ink)
{
    auto canvas = iconCanvas();
    kit::Path lens = kit::Path::oval({3, 3, 14, 14});
    lens.lineWidth = kIconLine;
    canvas.stroke(lens, ink);
    kit::Path handle;
    // The lens has centre 10 and radius 7. Its rim at 45° is at about 14.95, so the handle starts
    // at the rim.
    handle.moveTo({15, 15});
    handle.lineTo({22, 22});
    handle.lineWidth = 2.6;
    canvas.stroke(handle, ink);
    return canvas.image();
}

// Messages: an envelope.
kit::Image messageIcon(kit::Color ink)
{
    auto canvas = iconCanvas();
    kit::Path body = kit::Path::roundedRect({2.5, 5.5, 20, 14}, 2);
    body.lineWidth = kIconLine;
    canvas.stroke(body, ink);
    kit::Path flap;
    flap.moveTo({3.5, 7});
    flap.lineTo({12.5, 13.5});
    flap.lineTo({21.5, 7});
    flap.lineWidth = kIconLine;
    canvas.stroke(flap, ink);
    return canvas.image();
}

// Mine: a person, head and shoulders.
kit::Image mineIcon(kit::Color ink)
{
    auto canvas = iconCanvas();
    kit::Path head = kit::Path::oval({8, 2.5, 9, 9});
    head.lineWidth = kIconLine;
    canvas.stroke(head, ink);
    kit::Path shoulders;
    shoulders.moveTo({3.5, 22.5});
    shoulders.curveTo({3.5, 16}, {7.5, 13.5}, {12.5, 13.5});
    shoulders.curveTo({17.5, 13.5}, {21.5, 16}, {21.5, 22.5});
    // Closing the path draws the shoulders' flat bottom edge as well as the curves.
    shoulders.close();
    shoulders.lineWidth = kIconLine;
    canvas.stroke(shoulders, ink);
    return canvas.image();
}

// The quick-ask button: a green disc, 38 x 38 points, with a white plus that a quarter turn leaves
// looking the same.
kit::Image quickAskButton()
{
    const double side = 38;
    kit::Canvas canvas({side, side}, kit::Screen::main().scale());
    // The half-point inset keeps the disc's edge inside the 38-point canvas.
    canvas.fill(kit::Path::oval({0.5, 0.5, side - 1, side - 1}), tabGreen);
    kit::Path plus;
    // Each arm runs from 10 to 28, so it is 18 long and crosses the centre at 19.
    plus.moveTo({side / 2, 10});
    plus.lineTo({side / 2, side - 10});
    plus.moveTo({10, side / 2});
    plus.lineTo({side - 10, side / 2});
    plus.lineWidth = 3;
    canvas.stroke(plus, tabWhite);
    return canvas.image();
}

} // namespace

const Painters& tabPainters()
{
    static const Painters all = {
        {"tab_ask", [] { return askIcon(tabGrey); }},
        {"tab_askH", [] { return askIcon(tabGreen); }},
        {"tab_search", [] { return searchIcon(tabGrey); }},
        {"tab_searchH", [] { return searchIcon(tabGreen); }},
        {"tab_msg", [] { return messageIcon(tabGrey); }},
        {"tab_msgH", [] { return messageIcon(tabGreen); }},
        {"tab_mine", [] { return mineIcon(tabGrey); }},
        {"tab_mineH", [] { return mineIcon(tabGreen); }},
        {"tab_quickask_btn", quickAskButton},
    };
    return all;
}

} // namespace DDImages
