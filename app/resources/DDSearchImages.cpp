/*
 * Paints the search tab's nothing-found picture for imageNamed. It is a page outline with three
 * text lines, and a magnifier drawn over the page's lower right.
 */
#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

namespace DDImages {
namespace {

// The search tab's nothing-found picture: a pale magnifier over an empty page, 100 x 100 points.
kit::Image searchBlank()
{
    const kit::Color pale{0xC8 / 255.0, 0xC8 / 255.0, 0xC8 / 255.0, 1};
    kit::Canvas canvas({100, 100}, kit::Screen::main().scale());
    kit::Path page = kit::Path::roundedRect({14, 8, 56, 72}, 4);
    page.lineWidth = 2.5;
    canvas.stroke(page, pale);
    for (double y : {24.0, 34.0, 44.0}) {
        kit::Path line;
        line.moveTo({24, y});
        line.lineTo({58, y});
        line.lineWidth = 2.5;
        canvas.stroke(line, pale);
    }
    // A white disc, 2 points wider than the lens on each side, is filled before the lens is
    // stroked. It hides the parts of the page behind the glass.
    canvas.fill(kit::Path::oval({44, 44, 36, 36}), kit::Color{1, 1, 1, 1});
    kit::Path glass = kit::Path::oval({46, 46, 32, 32});
    glass.lineWidth = 4;
    canvas.stroke(glass, pale);
    kit::Path handle;
    // The lens has centre 62 and radius 16. Its rim at 45° is at about 73.3, so the handle starts
    // right at the rim and runs outward to 88.
    handle.moveTo({73, 73});
    handle.lineTo({88, 88});
    handle.lineWidth = 7;
    canvas.stroke(handle, pale);
    return canvas.image();
}

} // namespace

const Painters& searchPainters()
{
    static const Painters all = {
        {"search_blank", searchBlank},
    };
    return all;
}

} // namespace DDImages
