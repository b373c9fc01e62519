#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

namespace DDImages {
namespace {

const kit::Color green{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1};
const kit::Color grey{0x83 / 255.0, 0x83 / 255.0, 0x83 / 255.0, 1};
const kit::Color white{1, 1, 1, 1};

kit::Canvas canvasOf(kit::Size size)
{
    return kit::Canvas(size, kit::Screen::main().scale());
}

// A photo tile's mark, 26 x 26 points: a white ring over a dark veil, or a green disc with a tick.
kit::Image selectionMark(bool selected)
{
    auto canvas = canvasOf({26, 26});
    const kit::Rect disc{4, 4, 18, 18};
    canvas.fill(kit::Path::oval(disc), selected ? green : kit::Color{0, 0, 0, 0.25});
    kit::Path ring = kit::Path::oval(disc);
    ring.lineWidth = 1.5;
    canvas.stroke(ring, white);
    if (selected) {
        kit::Path tick;
        tick.moveTo({8.5, 13});
        tick.lineTo({11.5, 16});
        tick.lineTo({17.5, 9.5});
        tick.lineWidth = 2;
        canvas.stroke(tick, white);
    }
    return canvas.image();
}

// The grid's camera tile: a grey camera body with its lens, 36 x 28 points.
kit::Image camera()
{
    auto canvas = canvasOf({36, 28});
    canvas.fill(kit::Path::roundedRect({0, 5, 36, 23}, 4), grey);
    canvas.fill(kit::Path::roundedRect({11, 1, 14, 6}, 2), grey);
    canvas.fill(kit::Path::oval({10, 8, 16, 16}), white);
    canvas.fill(kit::Path::oval({13, 11, 10, 10}), grey);
    return canvas.image();
}

// The photo row's delete button: a white cross on a dark disc, 20 x 20 points.
kit::Image deleteButton()
{
    auto canvas = canvasOf({20, 20});
    canvas.fill(kit::Path::oval({1, 1, 18, 18}), kit::Color{0, 0, 0, 0.55});
    kit::Path cross;
    cross.moveTo({6.5, 6.5});
    cross.lineTo({13.5, 13.5});
    cross.moveTo({13.5, 6.5});
    cross.lineTo({6.5, 13.5});
    cross.lineWidth = 1.8;
    canvas.stroke(cross, white);
    return canvas.image();
}

// The form bar's location button: a pin, 18 x 24 points.
kit::Image locationButton()
{
    auto canvas = canvasOf({18, 24});
    canvas.fill(kit::Path::oval({1, 1, 16, 16}), grey);
    kit::Path point;
    point.moveTo({2.5, 12});
    point.lineTo({9, 23});
    point.lineTo({15.5, 12});
    point.close();
    canvas.fill(point, grey);
    canvas.fill(kit::Path::oval({5.5, 5.5, 7, 7}), white);
    return canvas.image();
}

// The form bar's toggle towards the keyboard: a keyboard outline with keys, 26 x 18 points.
kit::Image keyboardButton()
{
    auto canvas = canvasOf({26, 18});
    kit::Path body = kit::Path::roundedRect({1, 1, 24, 16}, 2.5);
    body.lineWidth = 1.5;
    canvas.stroke(body, grey);
    for (double y : {5.0, 9.0})
        for (double x = 4.5; x < 21; x += 4)
            canvas.fill(kit::Path::roundedRect({x, y, 2.5, 2.5}, 0.5), grey);
    canvas.fill(kit::Path::roundedRect({7, 13, 12, 2}, 1), grey);
    return canvas.image();
}

// The form bar's toggle towards the photos: a framed landscape, 26 x 20 points.
kit::Image imageButton()
{
    auto canvas = canvasOf({26, 20});
    kit::Path frame = kit::Path::roundedRect({1, 1, 24, 18}, 2.5);
    frame.lineWidth = 1.5;
    canvas.stroke(frame, grey);
    kit::Path hills;
    hills.moveTo({3, 17});
    hills.lineTo({10, 9});
    hills.lineTo({15, 14});
    hills.lineTo({18, 11});
    hills.lineTo({23, 17});
    hills.close();
    canvas.fill(hills, grey);
    canvas.fill(kit::Path::oval({17, 4, 4, 4}), grey);
    return canvas.image();
}

} // namespace

const Painters& askPainters()
{
    static const Painters all = {
        {"ask_btn_camera", camera},
        {"ask_image_select", [] { return selectionMark(true); }},
        {"ask_image_unselect", [] { return selectionMark(false); }},
        {"ask_imageBtn", imageButton},
        {"ask_keyboardBtn", keyboardButton},
        {"ask_locationBtn", locationButton},
        {"imgDeleteBtn", deleteButton},
    };
    return all;
}

} // namespace DDImages
