#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

namespace DDImages {
namespace {

// The feed's "more" chevron, pointing right in light grey, 8 x 13 points.
kit::Image arrow()
{
    kit::Canvas canvas({8, 13}, kit::Screen::main().scale());
    kit::Path chevron;
    chevron.moveTo({1.5, 1.5});
    chevron.lineTo({6.5, 6.5});
    chevron.lineTo({1.5, 11.5});
    chevron.lineWidth = 1.5;
    canvas.stroke(chevron, kit::Color{0xBE / 255.0, 0xBE / 255.0, 0xBE / 255.0, 1});
    return canvas.image();
}

// The more-pictures mark laid over a row's picture: two stacked white frames on a dark rounded
// square, 14 x 14 points.
kit::Image moreImage()
{
    const kit::Color white{1, 1, 1, 1};
    kit::Canvas canvas({14, 14}, kit::Screen::main().scale());
    canvas.fill(kit::Path::roundedRect({0, 0, 14, 14}, 2), kit::Color{0, 0, 0, 0.45});
    kit::Path back = kit::Path::rect({5, 3, 6.5, 6});
    back.lineWidth = 1;
    canvas.stroke(back, white);
    canvas.fill(kit::Path::rect({2.5, 5.5, 6.5, 6}), white);
    return canvas.image();
}

} // namespace

const Painters& homePainters()
{
    static const Painters all = {
        {"home_icon_arrow", arrow},
        {"home_icon_moreImage", moreImage},
    };
    return all;
}

} // namespace DDImages
