#include "kit/graphics/Canvas.h"

#include "kit/graphics/CairoImage.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

using namespace kit;

namespace {

constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};
constexpr Pixel redPixel{255, 0, 0, 255};
constexpr Pixel bluePixel{0, 0, 255, 255};
constexpr Pixel clearPixel{0, 0, 0, 0};

// The pixel under a point given in points.
Pixel at(const Image& image, double x, double y)
{
    return image.pixel(int(x * image.scale()), int(y * image.scale()));
}

// An image of w x h pixels at the scale, filled with one colour and framed by a second one-pixel edge.
Image framed(int w, int h, double scale, Pixel fill, Pixel edge)
{
    Image image(w, h, scale);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? edge : fill);
    return image;
}

// The PNG Canvas::writePNG makes of the drawing, whole; no bytes when it says it failed.
std::vector<std::uint8_t> pngOf(Size size, double scale, const std::function<void(Canvas&)>& draw)
{
    std::vector<std::uint8_t> out;
    const bool written = Canvas::writePNG(size, scale, draw, [&out](std::span<const std::uint8_t> bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
        return true;
    });
    if (!written)
        out.clear();
    return out;
}

} // namespace

TEST(Canvas, SizeInPixelsFollowsScaleRoundingUp)
{
    Canvas canvas({10.3, 5}, 2);
    Image image = canvas.image();
    EXPECT_EQ(image.pixelWidth(), 21);
    EXPECT_EQ(image.pixelHeight(), 10);
    EXPECT_EQ(image.scale(), 2);
    EXPECT_EQ(image.pixel(0, 0), clearPixel);
}

TEST(Canvas, ReadsPixelsBackInStraightColoursWhateverTheRowHolds)
{
    // Opaque and empty pixels take a plain swap, translucent ones a division; a row may hold any mix.
    constexpr Pixel opaque{200, 100, 50, 255}, faint{200, 100, 50, 128}, thin{40, 220, 160, 64};
    const std::vector<std::vector<Pixel>> rows{
        {opaque, clearPixel, opaque, opaque},
        {faint, faint, thin, faint},
        {opaque, faint, clearPixel, thin},
    };
    for (const auto& row : rows) {
        Image picture(int(row.size()), 1);
        for (std::size_t x = 0; x < row.size(); ++x)
            picture.setPixel(int(x), 0, row[x]);
        const Image back = Canvas(picture).image();
        for (std::size_t x = 0; x < row.size(); ++x) {
            const Pixel want = row[x], got = back.pixel(int(x), 0);
            EXPECT_EQ(got.alpha, want.alpha) << x;
            // Premultiplying loses the low bits of a colour under alpha.
            const int slack = want.alpha == 255 || want.alpha == 0 ? 0 : 255 / want.alpha + 1;
            EXPECT_NEAR(got.red, want.red, slack) << x;
            EXPECT_NEAR(got.green, want.green, slack) << x;
            EXPECT_NEAR(got.blue, want.blue, slack) << x;
        }
    }
}

TEST(Canvas, PNGWrittenFromTheDrawingHoldsWhatItsImageHolds)
{
    // Rows differ from each other and mix opaque, empty and translucent pixels, so a row out of
    // place, a colour left premultiplied or red and blue swapped all show.
    auto pattern = [](int x, int y) {
        const auto alpha = std::uint8_t(x % 3 == 0 ? 255 : x % 3 == 1 ? 0 : 40 + 30 * (y % 5));
        return Pixel{std::uint8_t(17 * x + y), std::uint8_t(90 + 7 * y), std::uint8_t(200 - 3 * x), alpha};
    };
    // The tall ones are written in several bands, which end inside a memory page.
    const struct {
        int width, height;
    } sizes[] = {{1, 1}, {7, 3}, {3, 7}, {33, 2}, {1000, 300}, {999, 1001}};
    for (const auto& size : sizes) {
        Image picture(size.width, size.height, 2);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                picture.setPixel(x, y, pattern(x, y));
        const Canvas whole(picture);
        int draws = 0;
        const auto decoded = Image::decode(pngOf(picture.size(), 2, [&](Canvas& canvas) {
            ++draws;
            canvas.drawImage(picture, {{0, 0}, picture.size()});
        }));
        ASSERT_TRUE(decoded) << size.width << "x" << size.height;
        EXPECT_EQ(decoded->pixelWidth(), size.width);
        EXPECT_EQ(decoded->pixelHeight(), size.height);
        EXPECT_EQ(decoded->rgba(), whole.image().rgba()) << size.width << "x" << size.height;
        EXPECT_EQ(draws > 1, size.height > 100) << size.width << "x" << size.height;
    }
    EXPECT_TRUE(pngOf(Size{0, 5}, 1, [](Canvas&) {}).empty());
}

TEST(Canvas, PNGSinkRefusingBytesIsAFailure)
{
    // A disk that fills up, early or at the file's very last bytes: the writing says it failed.
    const Size screen{375, 667};
    const auto draw = [](Canvas& canvas) { canvas.fill(Rect{10, 10, 300, 500}, red); };
    int calls = 0;
    ASSERT_TRUE(Canvas::writePNG(screen, 2, draw, [&](std::span<const std::uint8_t>) { return ++calls > 0; }));
    for (const int refused : {2, calls}) {
        int call = 0;
        EXPECT_FALSE(
            Canvas::writePNG(screen, 2, draw, [&](std::span<const std::uint8_t>) { return ++call != refused; }))
            << "refused at call " << refused << " of " << calls;
        EXPECT_EQ(call, refused);
    }
}

TEST(Canvas, PNGDrawnInBandsShowsWhatStraddlesTheirEdges)
{
    // A phone screen at twice its size is drawn in bands of 87 points: texts and pictures that start
    // above an edge, end below it, or come within an em of it must show whole, as on one canvas.
    const Size screen{375, 667};
    const Image picture = framed(40, 30, 2, redPixel, bluePixel);
    const AttributedString text("早稻叶片上出现褐色梭形病斑，中间灰白色 Ag");
    TextStyle style;
    style.font = Font::systemFont(20);
    const TextLayout laidOut(text, style, 180);
    auto draw = [&](Canvas& canvas) {
        for (const double y : {70.0, 84.0, 86.5, 88.0, 170.0, 255.0, 262.0, 340.0}) {
            canvas.drawText(text, Rect{10, y, 180, 200}, style);
            canvas.drawText(laidOut, Rect{190, y + 3, 180, 200}, style);
            canvas.drawImage(picture, Rect{150, y - 10, 20, 15});
        }
    };
    Canvas whole(screen, 2);
    draw(whole);
    int draws = 0;
    const auto decoded = Image::decode(pngOf(screen, 2, [&](Canvas& canvas) {
        ++draws;
        draw(canvas);
    }));
    ASSERT_TRUE(decoded);
    EXPECT_GT(draws, 4);
    EXPECT_EQ(decoded->rgba(), whole.image().rgba());
}

TEST(Canvas, DrawsLentPixelsRowByRowAtTheirStride)
{
    // Three by two premultiplied pixels in rows padded to five: red, blue, clear / blue, half red, red.
    const std::uint32_t rows[2][5] = {
        {0xFFFF0000u, 0xFF0000FFu, 0x00000000u, 0xDEADBEEFu, 0xDEADBEEFu},
        {0xFF0000FFu, 0x80800000u, 0xFFFF0000u, 0xDEADBEEFu, 0xDEADBEEFu},
    };
    Canvas canvas({3, 2}, 1);
    canvas.drawPixels(reinterpret_cast<const std::uint8_t*>(rows), 3, 2, sizeof rows[0], {0, 0, 3, 2});
    const Image drawn = canvas.image();
    EXPECT_EQ(drawn.pixel(0, 0), redPixel);
    EXPECT_EQ(drawn.pixel(1, 0), bluePixel);
    EXPECT_EQ(drawn.pixel(2, 0), clearPixel);
    EXPECT_EQ(drawn.pixel(0, 1), bluePixel);
    EXPECT_EQ(drawn.pixel(1, 1), (Pixel{255, 0, 0, 128}));
    EXPECT_EQ(drawn.pixel(2, 1), redPixel);
}

TEST(Canvas, DrawsOverAnUprightPicture)
{
    // Stored 2 x 1 (red, blue) turned right: shown 1 x 2 points at scale 1, red on top.
    Image picture(2, 1, 1, ImageOrientation::Right);
    picture.setPixel(0, 0, redPixel);
    picture.setPixel(1, 0, bluePixel);
    Canvas canvas(picture);
    EXPECT_EQ(canvas.size(), (Size{1, 2}));
    Image before = canvas.image();
    EXPECT_EQ(before.orientation(), ImageOrientation::Up);
    EXPECT_EQ(before.pixel(0, 0), redPixel);
    EXPECT_EQ(before.pixel(0, 1), bluePixel);
    canvas.fill(Rect{0, 0, 1, 1}, blue);
    EXPECT_EQ(canvas.image().pixel(0, 0), bluePixel);
}

TEST(Canvas, FillsAndTransformsInPoints)
{
    Canvas canvas({40, 40}, 2);
    canvas.fill(Rect{0, 0, 10, 10}, red);
    canvas.save();
    canvas.translate(20, 20);
    canvas.fill(Rect{0, 0, 10, 10}, blue);
    canvas.restore();
    canvas.save();
    // A quarter turn about (30, 5): the 10 x 2 bar becomes 2 x 10 standing down from there.
    canvas.concat(Transform::translation(30, 5).rotated(std::numbers::pi / 2));
    canvas.fill(Rect{0, -1, 10, 2}, blue);
    canvas.restore();
    Image image = canvas.image();
    EXPECT_EQ(at(image, 5, 5), redPixel);
    EXPECT_EQ(at(image, 15, 5), clearPixel);
    EXPECT_EQ(at(image, 25, 25), bluePixel);
    EXPECT_EQ(at(image, 30, 12), bluePixel);
    EXPECT_EQ(at(image, 35, 5.5), clearPixel);
}

TEST(Canvas, ClipsToRoundedRectangle)
{
    Canvas canvas({20, 20}, 2);
    canvas.clip(Path::roundedRect({0, 0, 20, 20}, 10));
    canvas.fill(Rect{0, 0, 20, 20}, red);
    Image image = canvas.image();
    EXPECT_EQ(at(image, 10, 10), redPixel);
    EXPECT_EQ(at(image, 0.5, 0.5), clearPixel);
    EXPECT_EQ(at(image, 19.5, 19.5), clearPixel);
}

TEST(Canvas, RoundsOnlyChosenCorners)
{
    Canvas canvas({20, 20}, 1);
    canvas.fill(Path::roundedRect({0, 0, 20, 20}, 8, RectCorner::TopLeft), red);
    Image image = canvas.image();
    EXPECT_EQ(at(image, 0, 0), clearPixel);
    EXPECT_EQ(at(image, 19, 0), redPixel);
    EXPECT_EQ(at(image, 0, 19), redPixel);
    EXPECT_EQ(at(image, 19, 19), redPixel);
}

TEST(Canvas, EvenOddFillLeavesTheInnerRingEmpty)
{
    Canvas canvas({20, 20}, 1);
    Path path = Path::rect({0, 0, 20, 20});
    path.append(Path::rect({5, 5, 10, 10}));
    path.usesEvenOddFillRule = true;
    canvas.fill(path, red);
    Path winding = path;
    winding.usesEvenOddFillRule = false;
    Canvas second({20, 20}, 1);
    second.fill(winding, red);
    EXPECT_EQ(at(canvas.image(), 2, 2), redPixel);
    EXPECT_EQ(at(canvas.image(), 10, 10), clearPixel);
    EXPECT_EQ(at(second.image(), 10, 10), redPixel);
}

TEST(Canvas, StrokeIsCentredOnTheEdge)
{
    Canvas canvas({20, 20}, 1);
    canvas.stroke(Rect{5, 5, 10, 10}, blue, 2);
    Image image = canvas.image();
    EXPECT_EQ(at(image, 4, 10), bluePixel);
    EXPECT_EQ(at(image, 5, 10), bluePixel);
    EXPECT_EQ(at(image, 3, 10), clearPixel);
    EXPECT_EQ(at(image, 10, 10), clearPixel);
}

TEST(Canvas, GroupAlphaDoesNotLetOverlapsShowThrough)
{
    Canvas canvas({20, 10}, 1);
    canvas.beginGroup();
    canvas.fill(Rect{0, 0, 20, 10}, red);
    canvas.fill(Rect{0, 0, 10, 10}, blue);
    canvas.endGroup(0.5);
    Image image = canvas.image();
    Pixel left = at(image, 5, 5), right = at(image, 15, 5);
    EXPECT_NEAR(left.alpha, 128, 1);
    EXPECT_EQ(left.red, 0); // no red under the blue
    EXPECT_EQ(left.blue, 255);
    EXPECT_NEAR(right.alpha, 128, 1);
    EXPECT_EQ(right.red, 255);
}

TEST(Canvas, DrawsImageUprightWithOpacity)
{
    // Stored 2 x 1: red then blue; turned right it shows 1 x 2 with red on top.
    Image image(2, 1, 1, ImageOrientation::Right);
    image.setPixel(0, 0, redPixel);
    image.setPixel(1, 0, bluePixel);
    Canvas canvas({10, 20}, 1);
    canvas.drawImage(image, {0, 0, 10, 20});
    Canvas faint({10, 20}, 1);
    faint.drawImage(image, {0, 0, 10, 20}, 0.5);
    EXPECT_EQ(at(canvas.image(), 5, 3), redPixel);
    EXPECT_EQ(at(canvas.image(), 5, 17), bluePixel);
    EXPECT_NEAR(at(faint.image(), 5, 3).alpha, 128, 1);
}

TEST(Canvas, ALargePictureDrawnABandOfRowsAtATimeShowsWhatCairoPaintsOfItWhole)
{
    // 320 x 1200 stored pixels of noise (1.5 MB), drawn a band of rows at a time, turned by the canvas
    // where stored turned: a band's edge shows as a seam or a gap wherever its rows do not reach as
    // far as the smoothing reads, and a wrong turn shows everywhere.
    const Size screen{200, 400};
    struct Case {
        const char* name;
        ImageOrientation orientation;
        Point shift; // of the canvas, before drawing
        Rect rect;
        double opacity;
    } cases[] = {
        {"at its pixels, running off the bottom", ImageOrientation::Up, {0, 0}, {0, 0, 160, 600}, 1},
        {"shrunk off the pixel grid", ImageOrientation::Up, {0.25, 0.5}, {10.3, 20.7, 45, 170}, 1},
        {"shrunk a great deal", ImageOrientation::Up, {0, 0}, {5, 5, 16, 60}, 1},
        {"enlarged, mostly above the screen", ImageOrientation::Up, {0, 0}, {-100, -1400, 600, 2400}, 1},
        {"faint and shifted", ImageOrientation::Up, {3.5, -7.25}, {0, 33.3, 150, 560}, 0.5},
        {"turned right, shrunk", ImageOrientation::Right, {0, 0}, {0, 50.5, 187.5, 50}, 1},
        {"turned left, enlarged past both sides", ImageOrientation::Left, {0, 0}, {-310, 20, 1200, 320}, 1},
        {"upside down and mirrored, at its pixels", ImageOrientation::DownMirrored, {0, 0}, {20, -100, 160, 600}, 1},
        {"turned right and mirrored, faint", ImageOrientation::RightMirrored, {0.5, 0}, {0, 100, 190, 50.7}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image picture(320, 1200, 2, c.orientation);
        std::uint32_t seed = 12345;
        for (int y = 0; y < picture.pixelHeight(); ++y)
            for (int x = 0; x < picture.pixelWidth(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                picture.setPixel(x, y, Pixel{std::uint8_t(seed >> 24), std::uint8_t(seed >> 16), std::uint8_t(y), 255});
            }
        auto draw = [&](Canvas& canvas) {
            canvas.translate(c.shift.x, c.shift.y);
            canvas.drawImage(picture, c.rect, c.opacity);
        };
        Canvas drawn(screen, 2);
        draw(drawn);
        // cairo painting the whole picture, redrawn upright, at once.
        const Image upright = picture.redrawnUpright();
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 800);
        cairo_surface_t* source = cairo::createSurface(upright);
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, 2, 2);
        cairo_translate(cr, c.shift.x, c.shift.y);
        const Rect to = drawn.pixelAligned(c.rect);
        cairo_rectangle(cr, to.minX(), to.minY(), to.width(), to.height());
        cairo_clip(cr);
        cairo_translate(cr, to.minX(), to.minY());
        cairo_scale(cr, to.width() / upright.pixelWidth(), to.height() / upright.pixelHeight());
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint_with_alpha(cr, c.opacity);
        cairo_destroy(cr);
        const Image whole = cairo::imageFromSurface(target, 2);
        cairo_surface_destroy(source);
        cairo_surface_destroy(target);
        const auto inBands = Image::decode(pngOf(screen, 2, draw));
        ASSERT_TRUE(inBands);
        int worst = 0, worstOfPNG = 0;
        const Image shown = drawn.image();
        const auto& expected = whole.rgba();
        const auto& got = shown.rgba();
        const auto& written = inBands->rgba();
        ASSERT_EQ(got.size(), expected.size());
        ASSERT_EQ(written.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            worst = std::max(worst, std::abs(int(got[i]) - int(expected[i])));
            worstOfPNG = std::max(worstOfPNG, std::abs(int(written[i]) - int(expected[i])));
        }
        // A premultiplied level off is two, straight, where the picture shows at half strength.
        const int levels = int(std::ceil(1 / c.opacity));
        EXPECT_LE(worst, levels);
        EXPECT_LE(worstOfPNG, levels);
    }
}

TEST(Canvas, StretchableImageKeepsItsCapsSharp)
{
    // A 10 x 10 point picture at scale 2: white inside a 1-pixel (half point) black frame, caps 4.
    constexpr Pixel white{255, 255, 255, 255}, black{0, 0, 0, 255};
    Image card = framed(20, 20, 2, white, black).stretchable(4, 4);
    Canvas canvas({100, 60}, 2);
    canvas.drawImage(card, {0, 0, 100, 60});
    Image out = canvas.image();
    // The frame stays one pixel thick on every side, however far the middle stretched.
    for (auto [x, y] : {std::pair{0, 50}, {199, 50}, {100, 0}, {100, 119}})
        EXPECT_EQ(out.pixel(x, y), black) << x << "," << y;
    for (auto [x, y] : {std::pair{1, 50}, {198, 50}, {100, 1}, {100, 118}, {100, 60}})
        EXPECT_EQ(out.pixel(x, y), white) << x << "," << y;
    // Stretched without caps the frame smears over several pixels.
    Canvas plain({100, 60}, 2);
    plain.drawImage(framed(20, 20, 2, white, black), {0, 0, 100, 60});
    EXPECT_NE(plain.image().pixel(5, 50), white);
}

TEST(Canvas, StretchedPartsMeetWithoutASeamOffThePixelGrid)
{
    // A chat bubble or a count pill placed at a fraction of a pixel: where one part of the nine ends
    // and the next begins, no line of what lies under shows through. One colour goes through the
    // fill path, a framed picture through the smoothed one.
    constexpr Pixel white{255, 255, 255, 255}, green{0x9E, 0xE3, 0x66, 255}, black{0, 0, 0, 255};
    Image plain(20, 20, 2);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            plain.setPixel(x, y, green);
    struct Case {
        const char* name;
        Image picture;
        double scale, origin;
    };
    const Case cases[] = {
        {"plain at scale 2", plain.stretchable(3, 3), 2, 10.25},
        {"plain at scale 3", plain.resizable({4.5, 4.5, 4.5, 4.5}), 3, 10.5},
        {"framed at scale 2", framed(20, 20, 2, green, black).stretchable(3, 3), 2, 10.25},
        {"framed at scale 3", framed(30, 30, 3, green, black).resizable({4.5, 4.5, 4.5, 4.5}), 3, 10.5},
    };
    for (const Case& c : cases) {
        Canvas canvas({60, 60}, c.scale);
        canvas.fill(Rect{0, 0, 60, 60}, Color{1, 1, 1, 1});
        canvas.drawImage(c.picture, {c.origin, c.origin, 33.3, 33.3});
        const Image out = canvas.image();
        const int middle = int((c.origin + 16) * c.scale);
        // From a point inside the frame to a point inside the other side, both ways across.
        int seamPixels = 0;
        for (int i = int((c.origin + 1) * c.scale) + 1; i < int((c.origin + 32) * c.scale); ++i)
            for (auto [x, y] : {std::pair{middle, i}, {i, middle}})
                seamPixels += std::abs(out.pixel(x, y).red - green.red) > 1;
        EXPECT_EQ(seamPixels, 0) << c.name;
        EXPECT_EQ(out.pixel(0, 0), white) << c.name;
    }
}

TEST(Canvas, PlainStretchedMiddleStillBlendsIntoDifferentCaps)
{
    // Columns black, grey | white | grey, black: the white middle is one colour, but smoothing
    // blends the caps' grey into its first and last pixels, as for any stretched part.
    constexpr Pixel black{0, 0, 0, 255}, grey{128, 128, 128, 255}, white{255, 255, 255, 255};
    const Pixel columns[] = {black, grey, white, grey, black};
    Image picture(5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, columns[x]);
    Canvas canvas({50, 5}, 1);
    canvas.drawImage(picture.resizable({0, 2, 0, 2}), {0, 0, 50, 5});
    const Image out = canvas.image();
    EXPECT_EQ(out.pixel(1, 2), grey);
    EXPECT_GE(out.pixel(25, 2).red, white.red - 1); // smoothing may round a pure colour down a step
    for (int x : {2, 47}) {
        EXPECT_GT(out.pixel(x, 2).red, grey.red) << x;
        EXPECT_LT(out.pixel(x, 2).red, white.red) << x;
    }
}

TEST(Canvas, TextInkStaysInItsLinesAndTruncates)
{
    TextStyle style;
    style.font = Font::systemFont(20);
    style.numberOfLines = 1;
    Canvas canvas({100, 60}, 2);
    canvas.drawText("农业问答 farming questions and answers", {0, 0, 100, 60}, style);
    Image image = canvas.image();
    auto inkIn = [&](double y0, double y1) {
        for (int y = int(y0 * 2); y < int(y1 * 2); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x)
                if (image.pixel(x, y).alpha > 0)
                    return true;
        return false;
    };
    const double line = measureTextBox(AttributedString("农"), style, 1e9).height;
    EXPECT_TRUE(inkIn(0, line));
    EXPECT_FALSE(inkIn(line + 1, 60)); // one line only, cut with an ellipsis
}

TEST(Canvas, ArcsMakeCirclesAndSlices)
{
    Canvas canvas({40, 20}, 1);
    Path circle;
    circle.addArc({10, 10}, 8, 0, 2 * std::numbers::pi, true);
    canvas.fill(circle, red);
    // A quarter slice from 3 o'clock to 6 o'clock, clockwise on screen (y grows downwards).
    Path slice;
    slice.moveTo({30, 10});
    slice.addArc({30, 10}, 8, 0, std::numbers::pi / 2, true);
    slice.close();
    canvas.fill(slice, blue);
    Image image = canvas.image();
    EXPECT_EQ(at(image, 10, 10), redPixel);
    EXPECT_EQ(at(image, 10, 3), redPixel);
    EXPECT_EQ(at(image, 3.5, 3.5), clearPixel);
    EXPECT_EQ(at(image, 33, 13), bluePixel);
    EXPECT_EQ(at(image, 27, 13), clearPixel);
    EXPECT_EQ(at(image, 33, 7), clearPixel);
}

TEST(Canvas, StretchableCapsFollowThePlatformRule)
{
    const Image pill(70, 50, 2); // 35 x 25 points
    struct Case {
        int left, top;
        EdgeInsets expected;
    };
    for (const Case& c : {Case{18, 13, {13, 18, 11, 16}}, Case{0, 13, {13, 0, 11, 0}}, Case{0, 0, {}}}) {
        const Image s = pill.stretchable(c.left, c.top);
        EXPECT_EQ(s.capInsets(), c.expected) << c.left << "," << c.top;
        EXPECT_EQ(s.leftCapWidth(), c.left);
        EXPECT_EQ(s.topCapHeight(), c.top);
    }
    EXPECT_EQ(
        pill.withRenderingMode(ImageRenderingMode::AlwaysOriginal).renderingMode(), ImageRenderingMode::AlwaysOriginal);
}

TEST(Canvas, StartsEmptyOrBlackOnTheMemoryOfAnEarlierPicture)
{
    struct Case {
        const char* what;
        Size size;
        bool opaque;
        Pixel expected;
    };
    // A phone screen's picture is kept for the next one of its size; a small one is not.
    const Case cases[] = {
        {"screen, transparent", {375, 667}, false, clearPixel},
        {"screen, opaque", {375, 667}, true, Pixel{0, 0, 0, 255}},
        {"small, transparent", {20, 20}, false, clearPixel},
        {"small, opaque", {20, 20}, true, Pixel{0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        {
            Canvas earlier(c.size, 2, c.opaque);
            earlier.fill(Rect{{0, 0}, c.size}, red);
            EXPECT_EQ(earlier.image().pixel(3, 3), redPixel) << c.what;
        }
        const Image fresh = Canvas(c.size, 2, c.opaque).image();
        const auto& bytes = fresh.rgba();
        std::size_t differing = 0;
        for (std::size_t i = 0; i < bytes.size(); i += 4)
            differing += Pixel{bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]} != c.expected;
        EXPECT_EQ(differing, 0u) << c.what;
    }
}

TEST(Canvas, NextScreenPictureTakesTheLastOnesMemoryWhateverCameBetween)
{
    // Fresh memory for a picture of megabytes faults its pages in, which costs more than the drawing.
    const Size screen{375, 667};
    const std::uint8_t* lastPixels = nullptr;
    {
        Canvas canvas(screen, 2);
        canvas.fill(Rect{{0, 0}, screen}, blue);
        lastPixels = canvas.image().rgba().data();
    }
    // The views of a scrolled-in cell and the like.
    std::vector<std::unique_ptr<char[]>> between;
    for (int i = 0; i < 4000; ++i)
        between.push_back(std::make_unique<char[]>(std::size_t(64 + i % 16 * 64)));
    Canvas canvas(screen, 2);
    const Image next = canvas.image();
    EXPECT_EQ(next.rgba().data(), lastPixels);
    EXPECT_EQ(next.pixel(10, 10), clearPixel);
}
