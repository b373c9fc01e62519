/*
 * Paints the question detail's images: the app icon, the bar's more dots, share, the favourite
 * star, the answer pencil, the agree and disagree thumbs, and the place pin. Each painter draws on
 * a canvas from canvasOf at the main screen's scale. Paired variants share one drawing function
 * and differ only by a flag or colour, and questionPainters binds each name to the painter with
 * its arguments.
 */
#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

#include <cmath>
#include <numbers>

namespace DDImages {
namespace {

const kit::Color grey{0x83 / 255.0, 0x83 / 255.0, 0x83 / 255.0, 1};
const kit::Color green{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1};
const kit::Color white{1, 1, 1, 1};
const kit::Color blue{0x50 / 255.0, 0x72 / 255.0, 0xA8 / 255.0, 1};

kit::Canvas canvasOf(kit::Size size)
{
    return kit::Canvas(size, kit::Screen::main().scale());
}

// The application's icon: a white leaf on a green rounded square, 60 x 60 points.
kit::Image appIcon()
{
    auto canvas = canvasOf({60, 60});
    canvas.fill(kit::Path::roundedRect({0, 0, 60, 60}, 13), green);
    kit::Path leaf;
    leaf.moveTo({16, 46});
    // The leaf is two curves from the lower-left point (16, 46) to the upper-right point (46, 14)
    // and back. The green vein then cuts diagonally across the white.
    leaf.curveTo({14, 24}, {30, 14}, {46, 14});
    leaf.curveTo({46, 32}, {36, 46}, {16, 46});
    leaf.close();
    canvas.fill(leaf, white);
    kit::Path vein;
    vein.moveTo({18, 44});
    vein.lineTo({40, 20});
    vein.lineWidth = 2;
    canvas.stroke(vein, green);
    return canvas.image();
}

// The navigation bar's "more": three white dots, 22 x 22 points.
kit::Image more()
{
    auto canvas = canvasOf({22, 22});
    // The three dots are 4 points wide, centred at x 4, 11 and 18 (7 apart) and at y 11.
    for (double x : {4.0, 11.0, 18.0})
        canvas.fill(kit::Path::oval({x - 2, 9, 4, 4}), white);
    return canvas.image();
}

// Share: an arrow leaving an open box, 18 x 18 points.
kit::Image share()
{
    auto canvas = canvasOf({18, 18});
    kit::Path box;
    // The box's top stays open between x 6 and 12, so the arrow's shaft at x 9 rises through the
    // gap.
    box.moveTo({6, 6});
    box.lineTo({2, 6});
    box.lineTo({2, 16});
    box.lineTo({16, 16});
    box.lineTo({16, 6});
    box.lineTo({12, 6});
    box.lineWidth = 1.5;
    canvas.stroke(box, grey);
    kit::Path arrow;
    arrow.moveTo({9, 11});
    arrow.lineTo({9, 1.5});
    arrow.moveTo({5.5, 5});
    arrow.lineTo({9, 1.5});
    arrow.lineTo({12.5, 5});
    arrow.lineWidth = 1.5;
    canvas.stroke(arrow, grey);
    return canvas.image();
}

// Builds ten points that alternate between the outer and inner radius, 36° (π/5) apart. Starting
// at −π/2 makes sin −1, so with centre (9, 9.5) and outer 8.5 the first point is (9, 1).
kit::Path starPath(kit::Point centre, double outer, double inner)
{
    kit::Path star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? inner : outer;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const kit::Point p{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
        // Only the first point starts the path; every later point draws a line to it.
        i ? star.lineTo(p) : star.moveTo(p);
    }
    star.close();
    return star;
}

// Favourite: a star, outlined in grey, or filled in green once the question is a favourite.
kit::Image favourite(bool faved)
{
    auto canvas = canvasOf({18, 18});
    auto star = starPath({9, 9.5}, 8.5, 3.6);
    if (faved) {
        canvas.fill(star, green);
    } else {
        // An unchosen star is only outlined; a chosen one is filled and has no outline.
        star.lineWidth = 1.3;
        canvas.stroke(star, grey);
    }
    return canvas.image();
}

// Answer: a white pencil, 18 x 18 points.
kit::Image answer()
{
    auto canvas = canvasOf({18, 18});
    kit::Path pencil;
    pencil.moveTo({12.5, 2});
    pencil.lineTo({16, 5.5});
    pencil.lineTo({6, 15.5});
    pencil.lineTo({1.5, 16.5});
    pencil.lineTo({2.5, 12});
    pencil.close();
    canvas.fill(pencil, white);
    return canvas.image();
}

// Agree and disagree: a thumb up or down, grey or, once chosen, green; 16 x 16 points.
kit::Image thumb(bool up, kit::Color color)
{
    auto canvas = canvasOf({16, 16});
    // For a thumb down, the canvas is flipped vertically: y maps to 16 − y. The same hand path is
    // then drawn upside down, so the cuff at y 7 to 15 lands at 1 to 9.
    if (!up) {
        canvas.translate(0, 16);
        canvas.scaleBy(1, -1);
    }
    // The cuff is a separate rectangle to the left of the hand.
    canvas.fill(kit::Path::rect({1, 7, 3.5, 8}), color);
    kit::Path hand;
    hand.moveTo({5.5, 7});
    hand.lineTo({8.5, 1.5});
    hand.curveTo({10.5, 1.5}, {10.5, 3}, {10, 5.5});
    hand.lineTo({14, 5.5});
    hand.curveTo({15.5, 5.5}, {15.5, 7}, {15, 8});
    hand.lineTo({13, 15});
    hand.lineTo({5.5, 15});
    hand.close();
    canvas.fill(hand, color);
    return canvas.image();
}

// The place: a blue pin, 10 x 13 points.
kit::Image locationIcon()
{
    auto canvas = canvasOf({10, 13});
    // The 10-point disc forms the pin's head. The triangle below it narrows from y 7 to a tip at
    // the canvas's bottom edge, 13. The white dot is centred at (5, 5).
    canvas.fill(kit::Path::oval({0, 0, 10, 10}), blue);
    kit::Path point;
    point.moveTo({1.2, 7});
    point.lineTo({5, 13});
    point.lineTo({8.8, 7});
    point.close();
    canvas.fill(point, blue);
    canvas.fill(kit::Path::oval({3, 3, 4, 4}), white);
    return canvas.image();
}

} // namespace

const Painters& questionPainters()
{
    // Each name ending in H gives the green, chosen form of the name without it.
    static const Painters all = {
        {"appIcon", appIcon},
        {"home_location_icon", locationIcon},
        {"qb_answer", answer},
        {"qb_dig", [] { return thumb(true, grey); }},
        {"qb_digH", [] { return thumb(true, green); }},
        {"qb_fav", [] { return favourite(false); }},
        {"qb_faved", [] { return favourite(true); }},
        {"qb_more", more},
        {"qb_share", share},
        {"qb_undig", [] { return thumb(false, grey); }},
        {"qb_undigH", [] { return thumb(false, green); }},
    };
    return all;
}

} // namespace DDImages
