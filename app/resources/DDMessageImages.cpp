/*
 * Paints the message tab's icons for each message kind and the picture for an empty list. The
 * three kind icons share iconCanvas and fillDisc, which fix the 28-point side, and then draw a
 * white sign over a coloured disc. blankPicture draws a larger envelope in outline.
 * messagePainters maps each name to its painter for imageNamed.
 */
#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

#include <numbers>

namespace DDImages {
namespace {

const kit::Color white{1, 1, 1, 1};
const kit::Color green{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1};
const kit::Color orange{0xF5 / 255.0, 0xA6 / 255.0, 0x23 / 255.0, 1};
const kit::Color blue{0x50 / 255.0, 0x72 / 255.0, 0xA8 / 255.0, 1};
const kit::Color paleGrey{0xD8 / 255.0, 0xD8 / 255.0, 0xD8 / 255.0, 1};

// A message kind's icon: a white sign on a disc of colour, 28 x 28 points.
constexpr double kIconSide = 28;

// Every kind icon takes its size from kIconSide, so changing that constant resizes the canvas and
// the disc together.
kit::Canvas iconCanvas()
{
    return kit::Canvas({kIconSide, kIconSide}, kit::Screen::main().scale());
}

void fillDisc(kit::Canvas& canvas, kit::Color colour)
{
    canvas.fill(kit::Path::oval({0, 0, kIconSide, kIconSide}), colour);
}

// Answers: a speech bubble with three dots.
kit::Image answerIcon()
{
    auto canvas = iconCanvas();
    fillDisc(canvas, green);
    canvas.fill(kit::Path::roundedRect({7, 8, 14, 10}, 3), white);
    kit::Path tail;
    tail.moveTo({10, 17});
    tail.lineTo({9, 21});
    tail.lineTo({14, 17});
    tail.close();
    canvas.fill(tail, white);
    // The dots are centred at x 10.5, 14 and 17.5 and painted in the disc's green, so they show as
    // holes through the white bubble.
    for (double x : {10.5, 14.0, 17.5})
        canvas.fill(kit::Path::oval({x - 1, 12, 2, 2}), green);
    return canvas.image();
}

// Notices: an exclamation mark.
kit::Image alertIcon()
{
    auto canvas = iconCanvas();
    fillDisc(canvas, orange);
    kit::Path bar;
    bar.moveTo({14, 7.5});
    bar.lineTo({14, 16.5});
    bar.lineWidth = 3;
    canvas.stroke(bar, white);
    // The dot's centre is 12.4 + 1.6 = 14, in line with the bar.
    canvas.fill(kit::Path::oval({12.4, 18.6, 3.2, 3.2}), white);
    return canvas.image();
}

// Questions: a question mark.
kit::Image questionIcon()
{
    auto canvas = iconCanvas();
    fillDisc(canvas, blue);
    kit::Path mark;
    // The arc's centre is (14, 10.5) with radius 4. The end angle 2.4π lands at about (15.2,
    // 14.3), and lineTo draws the stem from there down to (14, 17).
    mark.addArc({14, 10.5}, 4, std::numbers::pi, 2.4 * std::numbers::pi, true);
    mark.lineTo({14, 17});
    mark.lineWidth = 2.6;
    canvas.stroke(mark, white);
    canvas.fill(kit::Path::oval({12.5, 18.8, 3, 3}), white);
    return canvas.image();
}

// The empty message list: an open envelope in pale grey, 90 x 70 points.
kit::Image blankPicture()
{
    kit::Canvas canvas({90, 70}, kit::Screen::main().scale());
    kit::Path body = kit::Path::roundedRect({5, 20, 80, 46}, 5);
    body.lineWidth = 3;
    canvas.stroke(body, paleGrey);
    kit::Path flap;
    // Both strokes start at the left corner. The upper one rises to the open flap's peak at y 4,
    // and the lower one dips to 48 inside the body.
    flap.moveTo({6, 24});
    flap.lineTo({45, 4});
    flap.lineTo({84, 24});
    flap.moveTo({6, 24});
    flap.lineTo({45, 48});
    flap.lineTo({84, 24});
    flap.lineWidth = 3;
    canvas.stroke(flap, paleGrey);
    return canvas.image();
}

} // namespace

const Painters& messagePainters()
{
    static const Painters all = {
        {"msg_alert", alertIcon},
        {"msg_answer", answerIcon},
        {"msg_blank", blankPicture},
        {"msg_question", questionIcon},
    };
    return all;
}

} // namespace DDImages
