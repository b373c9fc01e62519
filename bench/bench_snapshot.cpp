// A screen of eight answer rows drawn through the view tree, against the same picture drawn by hand
// with Cairo and Pango, to keep the views' cost of drawing in sight.
#include "kit/graphics/CairoImage.h"
#include "kit/graphics/PangoText.h"
#include "kit/graphics/TextBox.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>

namespace {

using namespace kit;

// The same answer text is used in every row. It wraps at 345 points, so its height is measured
// rather than fixed.
const char* answer = "玉米叶子发黄可能是缺氮，也可能是根部受损。建议先看看新叶还是老叶发黄，"
                     "老叶先黄多半缺氮，可以追施尿素每亩10公斤左右，浇水后注意排涝。";
// Colours are red, green, blue and alpha, each from 0 to 1. Both drawings use these same values so
// that their pictures match.
constexpr Color white{1, 1, 1, 1}, textA{0.2, 0.2, 0.2, 1}, textB{0.514, 0.514, 0.514, 1},
    separator{0.847, 0.847, 0.847, 1}, green{0.584, 0.812, 0.345, 1};
// The width of the screen in points, and the pixels per point. The hand-drawn surface is 750×1334
// pixels (375×2 by 667×2).
constexpr double width = 375, scale = 2;

// An 80×80 ramp: red rises by 3 per column and green by 3 per row, up to 237, with blue fixed at
// 120. It is made once per benchmark and shared by all eight rows.
ImagePtr avatar()
{
    Image image(80, 80, 2);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            image.setPixel(x, y, {std::uint8_t(x * 3), std::uint8_t(y * 3), 120, 255});
    return std::make_shared<Image>(std::move(image));
}

// Where each part of a row goes; shared by both drawings.
struct RowGeometry {
    // Measured once, when a RowGeometry is made, for 15-point system text in a 345-wide box (375
    // minus 15 on each side).
    double answerHeight = measureTextBox(AttributedString(answer), TextStyle{Font::systemFont(15)}, 345).height;
    // 60 points above the answer, then the answer, then 44 below it. The 44 is the 8-point gap,
    // the 28-point buttons and 8 more points of margin.
    double height() const { return 60 + answerHeight + 44; }
};

std::shared_ptr<Label> label(Rect frame, const char* text, double size, Color colour, int lines = 1)
{
    auto l = std::make_shared<Label>(frame);
    l->setFont(Font::systemFont(size));
    l->setTextColor(colour);
    l->setNumberOfLines(lines);
    l->setText(text);
    return l;
}

// Builds one row at offset y. Its subviews' frames are relative to the row, and they match the
// coordinates that the hand drawing uses.
std::shared_ptr<View> row(const RowGeometry& g, double y, const ImagePtr& picture)
{
    auto cell = std::make_shared<View>(Rect{0, y, width, g.height()});
    cell->setBackgroundColor(white);
    auto face = std::make_shared<ImageView>(Rect{15, 12, 40, 40});
    face->setImage(picture);
    // A radius of 20 on a 40×40 frame, with clipping on, makes the picture a circle.
    face->setCornerRadius(20);
    face->setClipsToBounds(true);
    cell->addSubview(face);
    cell->addSubview(label({65, 14, 200, 20}, "种植能手老王", 15, textA));
    cell->addSubview(label({65, 36, 200, 16}, "高级农技师 · 河南", 12, textB));
    cell->addSubview(label({290, 14, 70, 16}, "3小时前", 12, textB));
    cell->addSubview(label({15, 60, 345, g.answerHeight}, answer, 15, textA, 0));
    for (int i = 0; i < 2; ++i) {
        // Two 75-wide buttons at x 200 and x 285, set 8 points under the answer.
        auto button = std::make_shared<View>(Rect{200.0 + i * 85, 60 + g.answerHeight + 8, 75, 28});
        button->setBorderWidth(1);
        button->setBorderColor(green);
        button->setCornerRadius(14);
        button->addSubview(label({0, 6, 75, 16}, i == 0 ? "赞同 12" : "反对 3", 12, green));
        cell->addSubview(button);
    }
    // A half-point line on the row's bottom edge, which is one pixel at scale 2.
    auto line = std::make_shared<View>(Rect{0, g.height() - 0.5, width, 0.5});
    line->setBackgroundColor(separator);
    cell->addSubview(line);
    return cell;
}

void BM_snapshotEightAnswerRows(benchmark::State& state)
{
    // Geometry, picture and window are all built before the loop, so only snapshot is timed.
    const RowGeometry g;
    const ImagePtr picture = avatar();
    auto screen = std::make_shared<Window>(Rect{0, 0, width, 667});
    screen->setHidden(false);
    screen->setBackgroundColor({0.933, 0.933, 0.933, 1});
    for (int i = 0; i < 8; ++i)
        screen->addSubview(row(g, i * g.height(), picture));
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshot(*screen));
}
BENCHMARK(BM_snapshotEightAnswerRows)->Unit(benchmark::kMicrosecond);

// The same picture, written straight against Cairo and Pango.
void text(cairo_t* cr, PangoLayout* layout, double x, double y, double w, const char* s, double size, Color c,
    bool wrap = false)
{
    // The layout is shared between calls, so each call sets width, ellipsizing and height again
    // rather than keeping the previous call's settings.
    pango::setText(layout, s, Font::systemFont(size));
    pango_layout_set_width(layout, int(w * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, wrap ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
    // When wrapping, the height is unbounded and every line is shown. Otherwise, a height of -1 is
    // Pango's limit of one line, ended with an ellipsis.
    pango_layout_set_height(layout, wrap ? INT_MAX : -1);
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
}

// Four quarter arcs, clockwise from the top-right corner; r must be no more than half of w and of
// h.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void BM_handDrawnEightAnswerRows(benchmark::State& state)
{
    const RowGeometry g;
    const ImagePtr picture = avatar();
    // One layout serves every text call of the whole run.
    PangoLayout* layout = pango::threadLayout();
    for (auto _ : state) {
        // The surface, the context and the avatar's surface are made and freed inside the loop, so
        // each iteration pays for its own picture.
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width * scale), int(667 * scale));
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        cairo_set_source_rgb(cr, 0.933, 0.933, 0.933);
        cairo_paint(cr);
        cairo_surface_t* face = cairo::createSurface(*picture);
        for (int i = 0; i < 8; ++i) {
            const double y = i * g.height();
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, 0, y, width, g.height());
            cairo_fill(cr);
            cairo_save(cr);
            // Clips to a circle centred at (35, y + 32) with radius 20, the middle of the avatar's
            // 40×40 frame at (15, y + 12).
            cairo_arc(cr, 35, y + 32, 20, 0, 2 * std::numbers::pi);
            cairo_clip(cr);
            cairo_translate(cr, 15, y + 12);
            // Halves the 80-pixel image to 40 points. The save and restore around it undo the
            // clip, translate and scale before the text is drawn.
            cairo_scale(cr, 0.5, 0.5);
            cairo_set_source_surface(cr, face, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            text(cr, layout, 65, y + 14, 200, "种植能手老王", 15, textA);
            text(cr, layout, 65, y + 36, 200, "高级农技师 · 河南", 12, textB);
            text(cr, layout, 290, y + 14, 70, "3小时前", 12, textB);
            text(cr, layout, 15, y + 60, 345, answer, 15, textA, true);
            for (int b = 0; b < 2; ++b) {
                const double bx = 200.0 + b * 85, by = y + 60 + g.answerHeight + 8;
                // The path is inset by half a point, and a 1-wide line is centred on it. With
                // 74×27 and radius 13.5, the outer edge therefore lands on the 75×28 frame with
                // radius 14, as the button views have.
                roundedRect(cr, bx + 0.5, by + 0.5, 74, 27, 13.5);
                cairo_set_source_rgba(cr, green.red, green.green, green.blue, 1);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                text(cr, layout, bx, by + 6, 75, b == 0 ? "赞同 12" : "反对 3", 12, green);
            }
            cairo_set_source_rgba(cr, separator.red, separator.green, separator.blue, 1);
            cairo_rectangle(cr, 0, y + g.height() - 0.5, width, 0.5);
            cairo_fill(cr);
        }
        cairo_surface_destroy(face);
        // The surface is turned into an image inside the timing, so that both benchmarks end with
        // an image.
        benchmark::DoNotOptimize(cairo::imageFromSurface(surface, scale));
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
}
BENCHMARK(BM_handDrawnEightAnswerRows)->Unit(benchmark::kMicrosecond);

} // namespace
