/*
 * Draws the profile card's images in code and registers them by name: the cover, the top-bar
 * icons, the follow-state tabs and the sex icons. Each painter draws on a canvas at the main
 * screen's scale and returns its image. cardPainters builds its table once, and drawing happens
 * only when a painter is invoked.
 */
#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/Screen.h"

#include <string_view>

namespace DDImages {
namespace {

const kit::Color white{1, 1, 1, 1};

// The card's cover, 375 x 340 points: a dusk sky over rows of green fields.
kit::Image cover()
{
    const double width = 375, height = 340;
    kit::Canvas canvas({width, height}, kit::Screen::main().scale(), true);
    // The sky in bands, from deep green-blue to a pale horizon.
    const int bands = 34;
    for (int i = 0; i < bands; ++i) {
        // t runs from 0 on the top band to 1 on the bottom, blending from (0.16, 0.36, 0.38) to
        // (0.46, 0.66, 0.56). For example, band 33 starts at y = 330.
        const double t = double(i) / (bands - 1);
        // Each band is one point taller than its step, so neighbouring bands overlap and no gap
        // shows from rounding.
        canvas.fill(kit::Rect{0, i * height / bands, width, height / bands + 1},
            kit::Color{0.16 + 0.30 * t, 0.36 + 0.30 * t, 0.38 + 0.18 * t, 1});
    }
    // Hills, darker towards the front.
    const kit::Color hills[] = {{0.30, 0.52, 0.30, 1}, {0.24, 0.44, 0.24, 1}, {0.18, 0.36, 0.20, 1}};
    for (int i = 0; i < 3; ++i) {
        // Hill tops step down 40 points per layer (200, 240, 280). Each later, darker hill is
        // painted over the earlier ones, so the front is the darkest.
        const double top = 200 + i * 40;
        kit::Path hill;
        hill.moveTo({0, top + 20});
        // The curve starts 20 points below the layer's top at the left edge, bends through two
        // control points and ends at the top on the right. The path then closes along the canvas
        // bottom.
        hill.curveTo({width * 0.3, top - 30}, {width * 0.6, top + 40}, {width, top});
        hill.lineTo({width, height});
        hill.lineTo({0, height});
        hill.close();
        canvas.fill(hill, hills[i]);
    }
    return canvas.image();
}

// White line icons of 20 x 20 points for the card's top buttons.
kit::Image share()
{
    kit::Canvas canvas({20, 20}, kit::Screen::main().scale());
    kit::Path box;
    box.moveTo({7, 7});
    box.lineTo({3, 7});
    box.lineTo({3, 18});
    box.lineTo({17, 18});
    box.lineTo({17, 7});
    box.lineTo({13, 7});
    box.lineWidth = 1.6;
    canvas.stroke(box, white);
    kit::Path arrow;
    arrow.moveTo({10, 12});
    arrow.lineTo({10, 2});
    arrow.moveTo({6.5, 5.5});
    arrow.lineTo({10, 2});
    arrow.lineTo({13.5, 5.5});
    arrow.lineWidth = 1.6;
    canvas.stroke(arrow, white);
    return canvas.image();
}

kit::Image edit()
{
    kit::Canvas canvas({20, 20}, kit::Screen::main().scale());
    kit::Path pencil;
    pencil.moveTo({4, 16});
    pencil.lineTo({5, 12});
    pencil.lineTo({14, 3});
    pencil.lineTo({17, 6});
    pencil.lineTo({8, 15});
    pencil.close();
    pencil.lineWidth = 1.6;
    canvas.stroke(pencil, white);
    kit::Path line;
    line.moveTo({3, 18.5});
    line.lineTo({17, 18.5});
    line.lineWidth = 1.2;
    canvas.stroke(line, white);
    return canvas.image();
}

// The follow state at the cover's right edge: a tab rounded on the left only, 76 x 28 points.
kit::Image followTab(std::string_view text, kit::Color fill)
{
    const kit::Size size{76, 28};
    kit::Canvas canvas(size, kit::Screen::main().scale());
    // Only the left corners are rounded, with radius half the height (14), so the left end is a
    // half circle and the right edge stays square.
    canvas.fill(kit::Path::roundedRect({0, 0, size.width, size.height}, size.height / 2,
                    kit::RectCorner::TopLeft | kit::RectCorner::BottomLeft),
        fill);
    kit::TextStyle style;
    style.font = kit::Font::systemFont(13);
    style.color = white;
    style.alignment = kit::TextAlignment::Center;
    style.numberOfLines = 1;
    const double lineHeight = kit::measureTextBox(kit::AttributedString(std::string(text)), style, size.width).height;
    canvas.drawText(text, {0, (size.height - lineHeight) / 2, size.width, lineHeight}, style);
    return canvas.image();
}

// The sex icon beside the name: a white symbol on a coloured disc, 14 x 14 points.
kit::Image sexIcon(bool male)
{
    kit::Canvas canvas({14, 14}, kit::Screen::main().scale());
    canvas.fill(
        kit::Path::oval({0, 0, 14, 14}), male ? kit::Color{0.29, 0.56, 0.89, 1} : kit::Color{0.96, 0.45, 0.62, 1});
    // The male ring sits low left, with its arrow rising to the top-right corner. The female ring
    // is centred at x = 7, high up, with its cross hanging below it on the same x.
    kit::Path ring = kit::Path::oval(male ? kit::Rect{3, 5, 5.5, 5.5} : kit::Rect{4.25, 2.5, 5.5, 5.5});
    ring.lineWidth = 1.3;
    canvas.stroke(ring, white);
    kit::Path mark;
    if (male) {
        mark.moveTo({7.7, 6.3});
        mark.lineTo({11, 3});
        mark.moveTo({8.3, 3});
        mark.lineTo({11, 3});
        mark.lineTo({11, 5.7});
    } else {
        mark.moveTo({7, 8});
        mark.lineTo({7, 12});
        mark.moveTo({5.2, 10.2});
        mark.lineTo({8.8, 10.2});
    }
    mark.lineWidth = 1.3;
    canvas.stroke(mark, white);
    return canvas.image();
}

// The follow-tab lambdas in cardPainters read these two colours, which is why they are defined
// before cardPainters.
const kit::Color green{0x95 / 255.0, 0xCF / 255.0, 0x58 / 255.0, 1};
const kit::Color translucent{0, 0, 0, 0.3};

} // namespace

const Painters& cardPainters()
{
    // The lambdas fix each tab's text and colour, and each sex icon's variant, so every name maps
    // to a painter that takes no arguments.
    static const Painters all = {
        {"mine_bgCover", cover},
        {"mine_edit", edit},
        {"mine_follow", [] { return followTab("+ 关注", green); }},
        {"mine_follow_each", [] { return followTab("互相关注", translucent); }},
        {"mine_followed", [] { return followTab("已关注", translucent); }},
        {"mine_sex_female", [] { return sexIcon(false); }},
        {"mine_sex_male", [] { return sexIcon(true); }},
        {"mine_share", share},
    };
    return all;
}

} // namespace DDImages
