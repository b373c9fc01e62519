#include "kit/ui/Rendering.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"
#include "kit/ui/controls/ImageView.h"

#include "tests/kit/ui/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <vector>

using namespace kit;
using namespace kit::test;

namespace {

constexpr Color red{1, 0, 0, 1};
constexpr Color blue{0, 0, 1, 1};
constexpr Color green{0, 1, 0, 1};

std::shared_ptr<View> box(Rect frame, Color color)
{
    auto v = std::make_shared<View>(frame);
    v->setBackgroundColor(color);
    return v;
}

std::optional<Image> decodeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return Image::decode(bytes);
}

} // namespace

TEST(Rendering, SnapshotIsAtTheScreenScaleInTheViewsBounds)
{
    auto root = box({50, 50, 100, 60}, red);
    Image image = snapshot(*root);
    EXPECT_EQ(image.scale(), Screen::main().scale());
    EXPECT_EQ(image.pixelWidth(), 200);
    EXPECT_EQ(image.pixelHeight(), 120);
    EXPECT_EQ(at(image, 0, 0), redPixel);
    EXPECT_EQ(at(image, 99.9, 59.9), redPixel);
}

TEST(Rendering, BackgroundsBordersAndCorners)
{
    auto root = box({0, 0, 100, 100}, green);
    auto card = box({10, 10, 60, 60}, red);
    card->setBorderWidth(4);
    card->setBorderColor(blue);
    card->setCornerRadius(20);
    root->addSubview(card);
    Image image = snapshot(*root);
    EXPECT_EQ(at(image, 40, 40), redPixel); // middle
    EXPECT_EQ(at(image, 40, 11), bluePixel); // border inside the top edge
    EXPECT_EQ(at(image, 40, 15), redPixel); // past the border
    EXPECT_EQ(at(image, 11, 11), greenPixel); // outside the rounded corner
}

TEST(Rendering, CornerRadiusClipsSubviewsOnlyWhenClipping)
{
    auto root = box({0, 0, 100, 100}, {1, 1, 1, 1});
    auto rounded = box({0, 0, 100, 100}, red);
    rounded->setCornerRadius(30);
    rounded->addSubview(box({0, 0, 20, 20}, blue));
    rounded->addSubview(box({90, 90, 20, 20}, blue)); // hangs over the edge
    root->addSubview(rounded);
    Image unclipped = snapshot(*root);
    EXPECT_EQ(at(unclipped, 2, 2), bluePixel);
    rounded->setClipsToBounds(true);
    Image clipped = snapshot(*root);
    EXPECT_EQ(at(clipped, 2, 2), whitePixel);
    EXPECT_EQ(at(clipped, 50, 50), redPixel);
    EXPECT_EQ(at(clipped, 99, 99), whitePixel);
}

TEST(Rendering, ClipsToBoundsCutsOverhangingSubviews)
{
    auto root = box({0, 0, 100, 100}, {1, 1, 1, 1});
    auto frame = box({10, 10, 40, 40}, red);
    frame->addSubview(box({30, 30, 40, 40}, blue));
    root->addSubview(frame);
    EXPECT_EQ(at(snapshot(*root), 60, 60), bluePixel);
    frame->setClipsToBounds(true);
    EXPECT_EQ(at(snapshot(*root), 60, 60), whitePixel);
    EXPECT_EQ(at(snapshot(*root), 45, 45), bluePixel);
}

TEST(Rendering, AlphaHiddenAndOrder)
{
    auto root = box({0, 0, 100, 100}, {1, 1, 1, 1});
    auto faint = box({0, 0, 50, 50}, blue);
    faint->setAlpha(0.5);
    faint->addSubview(box({0, 0, 25, 25}, red)); // the group alpha applies to the subtree as one
    auto hidden = box({50, 0, 50, 50}, blue);
    hidden->setHidden(true);
    auto below = box({0, 50, 50, 50}, red);
    auto above = box({0, 50, 50, 50}, blue);
    above->setZPosition(-1); // drawn first although added last
    root->addSubview(faint);
    root->addSubview(hidden);
    root->addSubview(below);
    root->addSubview(above);
    Image image = snapshot(*root);
    Pixel p = at(image, 30, 30);
    EXPECT_NEAR(p.red, 128, 1);
    EXPECT_NEAR(p.blue, 255, 1);
    Pixel q = at(image, 10, 10);
    EXPECT_NEAR(q.red, 255, 1);
    EXPECT_NEAR(q.green, 128, 1); // red at half over white, no blue under it
    EXPECT_EQ(at(image, 75, 25), whitePixel);
    EXPECT_EQ(at(image, 25, 75), redPixel);
}

TEST(Rendering, TransformsTurnAboutTheCentre)
{
    auto root = box({0, 0, 100, 100}, {1, 1, 1, 1});
    auto bar = box({0, 45, 100, 10}, red); // a horizontal bar through the middle
    bar->setTransform(Transform::rotation(std::numbers::pi / 2));
    root->addSubview(bar);
    Image image = snapshot(*root);
    EXPECT_EQ(at(image, 50, 10), redPixel);
    EXPECT_EQ(at(image, 10, 50), whitePixel);
    // A half turn about the vertical axis mirrors; the 2D projection draws it flat.
    auto half = box({0, 0, 50, 100}, blue);
    half->addSubview(box({0, 0, 10, 100}, green));
    half->setTransform3D(Transform3D::rotation(std::numbers::pi, 0, 1, 0));
    root->addSubview(half);
    Image flipped = snapshot(*root);
    EXPECT_EQ(at(flipped, 45, 80), greenPixel);
    EXPECT_EQ(at(flipped, 5, 80), bluePixel);
}

TEST(Rendering, CustomDrawingSitsBetweenBackgroundAndSubviews)
{
    struct Drawn : View {
        using View::View;
        void draw(Canvas& canvas, const Rect& rect) override { canvas.fill(rect.insetBy(10, 10), {0, 1, 0, 1}); }
    };
    auto root = std::make_shared<Drawn>(Rect{0, 0, 100, 100});
    root->setBackgroundColor(red);
    root->addSubview(box({40, 40, 20, 20}, blue));
    Image image = snapshot(*root);
    EXPECT_EQ(at(image, 5, 5), redPixel);
    EXPECT_EQ(at(image, 20, 20), greenPixel);
    EXPECT_EQ(at(image, 50, 50), bluePixel);
}

TEST(Rendering, ScreenShowsVisibleWindowsByLevel)
{
    auto main = std::make_shared<Window>();
    main->setBackgroundColor(red);
    main->makeKeyAndVisible();
    auto alert = std::make_shared<Window>(Rect{100, 100, 50, 50});
    alert->setWindowLevel(WindowLevelAlert);
    alert->setBackgroundColor(blue);
    alert->makeKeyAndVisible();
    auto hidden = std::make_shared<Window>(Rect{0, 0, 50, 50});
    hidden->setBackgroundColor(green);
    hidden->makeKeyAndVisible();
    hidden->setHidden(true);
    main->makeKeyAndVisible(); // in front of its level, still under the alert
    Image screen = snapshotScreen();
    EXPECT_EQ(screen.pixelWidth(), int(Screen::main().bounds().width() * Screen::main().scale()));
    EXPECT_EQ(at(screen, 10, 10), redPixel);
    EXPECT_EQ(at(screen, 120, 120), bluePixel);
}

TEST(Rendering, WritesPNGThatDecodesBack)
{
    auto root = box({0, 0, 10, 10}, red);
    const auto path = std::filesystem::path(std::getenv("TILLORA_HOME")) / "shot.png";
    ASSERT_TRUE(writePNG(snapshot(*root), path.string()));
    auto decoded = decodeFile(path);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixelWidth(), 20);
    EXPECT_EQ(decoded->pixel(3, 3), redPixel);
    EXPECT_FALSE(writePNG(snapshot(*root), "/nonexistent-dir/x.png"));
}

TEST(Rendering, ScreenWrittenAsPNGShowsWhatItsSnapshotShows)
{
    auto main = std::make_shared<Window>();
    main->setBackgroundColor(red);
    main->makeKeyAndVisible();
    // A translucent window over part of it, so blended and unblended pixels are both written.
    auto over = std::make_shared<Window>(Rect{20, 30, 60, 40});
    over->setWindowLevel(WindowLevelAlert);
    over->setBackgroundColor({0, 0, 1, 0.4});
    over->makeKeyAndVisible();
    const auto path = std::filesystem::path(std::getenv("TILLORA_HOME")) / "screen.png";
    ASSERT_TRUE(writeScreenPNG(path.string()));
    const auto decoded = decodeFile(path);
    ASSERT_TRUE(decoded);
    const Image screen = snapshotScreen();
    EXPECT_EQ(decoded->pixelWidth(), screen.pixelWidth());
    EXPECT_EQ(decoded->pixelHeight(), screen.pixelHeight());
    EXPECT_EQ(decoded->rgba(), screen.rgba());
    EXPECT_FALSE(writeScreenPNG("/nonexistent-dir/screen.png"));
}

// A layer's shadow: the view's shape moved by the offset, in the colour at the opacity, blurred by
// the radius, under the view and nowhere else.
TEST(Rendering, ShadowsFollowOffsetOpacityRadiusAndColour)
{
    struct Case {
        Size offset;
        double opacity, radius;
        Color colour;
        Point point; // in the 80-point container; the view covers 20..60 on both axes
        int low, high; // the red channel there lies between these
    };
    const Case cases[] = {
        {{0, 2}, 0, 0, {0, 0, 0, 1}, {40, 61}, 255, 255}, // no opacity, no shadow
        {{0, 2}, 0.5, 0, {0, 0, 0, 1}, {40, 61}, 126, 129},
        {{0, 2}, 0.5, 0, {0, 0, 0, 1}, {40, 62.5}, 255, 255},
        {{0, 2}, 0.5, 0, {0, 0, 0, 1}, {40, 19}, 255, 255},
        {{3, 0}, 1, 0, {0, 0, 1, 1}, {62, 40}, 0, 0},
        {{3, 0}, 1, 0, {0, 0, 1, 1}, {19, 40}, 255, 255},
        // Blurred: softer just under the edge, a trace above it, nothing three radii away.
        {{0, 2}, 0.5, 3, {0, 0, 0, 1}, {40, 61}, 140, 220},
        {{0, 2}, 0.5, 3, {0, 0, 0, 1}, {40, 19}, 200, 254},
        {{0, 2}, 0.5, 3, {0, 0, 0, 1}, {40, 72}, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.width << "," << c.offset.height << " opacity " << c.opacity
                                        << " radius " << c.radius << " at " << c.point.x << "," << c.point.y);
        auto container = std::make_shared<View>(Rect{0, 0, 80, 80});
        container->setBackgroundColor({1, 1, 1, 1});
        auto view = std::make_shared<View>(Rect{20, 20, 40, 40});
        view->setBackgroundColor({1, 1, 1, 1});
        view->setShadowOffset(c.offset);
        view->setShadowOpacity(c.opacity);
        view->setShadowRadius(c.radius);
        view->setShadowColor(c.colour);
        container->addSubview(view);
        const Pixel p = at(snapshot(*container), c.point.x, c.point.y);
        EXPECT_GE(p.red, c.low);
        EXPECT_LE(p.red, c.high);
    }
}

// A round avatar placed a fraction of a pixel off the grid, made either way the app makes one: a
// picture on a placeholder background under a cover of the backdrop's colour with a round hole, or a
// view with corner radius half its size that clips its picture. Outside the circle only the backdrop
// shows; no row of the background or the picture peeks out along the square's top or bottom edge.
TEST(Rendering, RoundAvatarOffThePixelGridShowsOnlyTheBackdropOutsideItsCircle)
{
    constexpr double side = 28;
    const Color white{1, 1, 1, 1}, placeholder{0.8, 0.8, 0.8, 1};
    auto picture = [](double scale) {
        Canvas canvas({side, side}, scale);
        canvas.fill(Rect{0, 0, side, side / 2}, Color{0.45, 0.38, 0.6, 1});
        canvas.fill(Rect{0, side / 2, side, side / 2}, Color{0.2, 0.5, 0.55, 1});
        return std::make_shared<Image>(canvas.image());
    };
    auto cover = [&](double scale) {
        Canvas canvas({side, side}, scale);
        Path ring = Path::rect({0, 0, side, side});
        ring.append(Path::roundedRect({0, 0, side, side}, side / 2));
        ring.usesEvenOddFillRule = true;
        canvas.fill(ring, white);
        return std::make_shared<Image>(canvas.image());
    };
    struct Case {
        bool covered; // a cover over it, or clipped by its corner radius
        double scale;
        Point origin;
    };
    const Case cases[] = {
        {true, 2, {10, 10.25}},
        {true, 2, {10.4, 10.7}},
        {true, 3, {10, 10.4}},
        {true, 3, {10.5, 10.5}},
        {false, 2, {10, 10.7}},
        {false, 3, {10.5, 10.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.covered ? "covered" : "clipped") << " at scale " << c.scale << ", "
                                        << c.origin.x << "," << c.origin.y);
        auto backdrop = box({0, 0, 50, 50}, white);
        auto avatar = std::make_shared<View>(Rect{c.origin, {side, side}});
        backdrop->addSubview(avatar);
        auto shown = std::make_shared<ImageView>(picture(c.scale));
        shown->setFrame({0, 0, side, side});
        shown->setBackgroundColor(placeholder);
        avatar->addSubview(shown);
        if (c.covered) {
            auto over = std::make_shared<ImageView>(cover(c.scale));
            over->setFrame({0, 0, side, side});
            avatar->addSubview(over);
        } else {
            avatar->setCornerRadius(side / 2);
            avatar->setClipsToBounds(true);
        }
        Canvas canvas(backdrop->bounds().size, c.scale);
        render(*backdrop, canvas);
        const Image image = canvas.image();
        // The circle itself is there: a pixel of the picture inside it is drawn whole.
        EXPECT_EQ(at(image, c.origin.x + side / 2, c.origin.y + side / 4), (Pixel{115, 97, 153, 255}));
        // Every pixel in the square and a row or column beyond it is the backdrop's where its centre
        // lies clear of the circle: farther out than the circle's smoothed edge reaches, with room for
        // the circle to sit up to half a pixel off its place.
        const double cx = (c.origin.x + side / 2) * c.scale, cy = (c.origin.y + side / 2) * c.scale;
        const double beyond = (side / 2) * c.scale + 1.5;
        int leaks = 0;
        for (int y = int(c.origin.y * c.scale) - 2; y <= int((c.origin.y + side) * c.scale) + 2; ++y)
            for (int x = int(c.origin.x * c.scale) - 2; x <= int((c.origin.x + side) * c.scale) + 2; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) >= beyond && image.pixel(x, y) != whitePixel)
                    ++leaks;
        EXPECT_EQ(leaks, 0);
    }
}
