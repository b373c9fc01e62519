#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

namespace DDImages {
namespace {

// The crop picker's add button: a white plus on a light-green disc, 28 x 28 points.
kit::Image cropAdd()
{
    kit::Canvas canvas({28, 28}, kit::Screen::main().scale());
    kit::Path disc;
    disc.addArc({14, 14}, 13, 0, 6.2832, false);
    canvas.fill(disc, kit::Color{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1});
    kit::Path plus;
    plus.moveTo({14, 7.5});
    plus.lineTo({14, 20.5});
    plus.moveTo({7.5, 14});
    plus.lineTo({20.5, 14});
    plus.lineWidth = 2.5;
    canvas.stroke(plus, kit::Color{1, 1, 1, 1});
    return canvas.image();
}

} // namespace

const Painters& cropPainters()
{
    static const Painters all = {
        {"crop_add", cropAdd},
    };
    return all;
}

} // namespace DDImages
