/*
 * Draws the palette's images in code. Pills, cards and centre circles go through kept, which
 * stores each picture under its kind, its numeric arguments and the screen scale behind one mutex,
 * so each one is drawn once. Plain fills and images at other opacities are drawn on every call;
 * the placeholder, the gray avatar and the avatar list sit in function statics made on first use.
 * Cards and the separator share the scale-dependent hairline from dd_hairline.
 */
#include "app/Library/Category/UIImage+Additions.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/SharedState.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace UIImage {
namespace {

double screenScale()
{
    return kit::Screen::main().scale();
}

kit::ImagePtr share(kit::Image image)
{
    return std::make_shared<const kit::Image>(std::move(image));
}

// Pictures drawn from their arguments alone, drawn once per arguments and screen scale and then
// shared: every row of a list asks for the same few, and drawing them is most of a row's making.
kit::ImagePtr kept(std::string kind, std::vector<double> key, const std::function<kit::ImagePtr()>& draw)
{
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::vector<double>>, kit::ImagePtr> drawn;
    // Appending the scale keeps a picture drawn for one screen from being served on another.
    key.push_back(screenScale());
    // The draw runs while this lock is held, and std::mutex is not recursive, so a draw function
    // must never call kept itself.
    std::lock_guard lock(mutex);
    auto [place, added] = drawn.try_emplace({std::move(kind), std::move(key)});
    // Only a new entry is drawn. A draw that returns null stores that null, and the same arguments
    // get null from then on.
    if (added)
        place->second = draw();
    return place->second;
}

// A colour as part of a key; none differs from every colour.
std::vector<double> keyOf(std::optional<kit::Color> color)
{
    const kit::Color c = color.value_or(kit::Color{});
    // Presence leads the key, 0 for none and 1 for a colour, so none never equals a colour whose
    // components match the default.
    return {double(color.has_value()), c.red, c.green, c.blue, c.alpha};
}

std::vector<double> joined(std::initializer_list<std::vector<double>> parts)
{
    // For a given kind, each part has a fixed length, so concatenating the parts never lets two
    // different argument sets produce the same key.
    std::vector<double> key;
    for (const auto& part : parts)
        key.insert(key.end(), part.begin(), part.end());
    return key;
}

// Halves in single precision, rounded up, as the caps were always computed.
int halfUp(double length)
{
    // For example, a pill of height 25 is 35 wide, so its caps are 18 (17.5 rounded up) and 13
    // (12.5 rounded up).
    return static_cast<int>(std::ceil(static_cast<float>(length) / 2.0f));
}

kit::ImagePtr drawRoundImage(
    double height, kit::Color color, std::optional<kit::Color> borderColor, unsigned corners, double lineWith)
{
    // Ten points wider than it is tall, so a straight strip lies between the rounded ends for
    // stretching.
    const kit::Size size{height + 10, height};
    kit::Canvas canvas(size, screenScale());
    // Inset by the line width, so a stroke of that width stays inside the canvas.
    kit::Path path = kit::Path::roundedRect(
        kit::Rect{{0, 0}, size}.insetBy(lineWith, lineWith), kit::Size{height / 2, height / 2}, corners);
    path.lineWidth = lineWith;
    canvas.fill(path, color);
    if (borderColor)
        canvas.stroke(path, *borderColor);
    const kit::Image pill = canvas.image().stretchable(halfUp(size.width), halfUp(size.height));
    const kit::Size made = pill.size();
    return share(pill.stretchable(halfUp(made.width), halfUp(made.height)));
}

kit::ImagePtr drawCenterCircleImage(kit::Size size, kit::Color outerColor)
{
    kit::Canvas canvas(size, screenScale());
    const kit::Rect all{{0, 0}, size};
    kit::Path ring = kit::Path::rect(all);
    // With the even-odd rule, the inner rounded rectangle cancels the outer one, so only the area
    // outside it is painted. It is a circle for a square size and a pill for a wider one.
    ring.append(kit::Path::roundedRect(all, size.height / 2));
    ring.usesEvenOddFillRule = true;
    canvas.fill(ring, outerColor);
    return share(canvas.image());
}

kit::ImagePtr drawCardImage(kit::EdgeInsets insets, double cornerRadio, std::optional<kit::Color> receColor,
    std::optional<kit::Color> borderColor, std::optional<kit::Color> backgroundColor)
{
    // Drawn small and stretched. The caps left + 2 and top + 2 keep the rounded corners and the
    // border out of the stretched middle; for example, insets of 5 give caps of 7.
    const double side = 20;
    kit::Canvas canvas({side, side}, screenScale());
    if (backgroundColor)
        canvas.fill(kit::Rect{0, 0, side, side}, *backgroundColor);
    kit::Path card = kit::Path::roundedRect(
        {insets.left, insets.top, side - insets.left - insets.right, side - insets.top - insets.bottom}, cornerRadio);
    card.lineWidth = dd_hairline();
    card.usesEvenOddFillRule = true;
    // White when no card colour is given.
    canvas.fill(card, receColor.value_or(kit::Color{1, 1, 1, 1}));
    if (borderColor)
        canvas.stroke(card, *borderColor);
    // The cast truncates, so a left inset of 4.5 gives a cap of 6, not 6.5.
    return share(canvas.image().stretchable(static_cast<int>(insets.left + 2), static_cast<int>(insets.top + 2)));
}

const std::vector<kit::ImagePtr>& defaultAvatars()
{
    // Loaded once, on first call; C++ static initialisation runs this lambda on one thread only.
    static const std::vector<kit::ImagePtr> avatars = [] {
        std::vector<kit::ImagePtr> list;
        for (int i = 1; i <= 13; ++i)
            list.push_back(DDImages::imageNamed("default_avatar_" + std::to_string(i)));
        return list;
    }();
    return avatars;
}

} // namespace

double dd_hairlineForScale(double scale)
{
    char text[32];
    // For example, 1 / 3 = 0.333 is written "0.3" and read back as 0.3.
    std::snprintf(text, sizeof text, "%.1f", 1 / scale);
    return std::strtod(text, nullptr);
}

double dd_hairline()
{
    // Kept with the scale it was made for: a phone's never changes, but a test may pick another
    // phone midway, and a card drawn then is kept for good.
    static std::mutex mutex;
    static double scale = 0, hairline = 0;
    std::lock_guard lock(mutex);
    // Recomputed only when the main screen's scale differs from the one last seen.
    if (screenScale() != scale) {
        scale = screenScale();
        hairline = dd_hairlineForScale(scale);
    }
    return hairline;
}

kit::ImagePtr dd_imageWithColor(kit::Color color, kit::Size size)
{
    // At scale 1, the size in points is also the size in pixels.
    kit::Canvas canvas(size, 1);
    canvas.fill(kit::Rect{{0, 0}, size}, color);
    return share(canvas.image());
}

kit::ImagePtr dd_imageWithColor(kit::Color color)
{
    return dd_imageWithColor(color, {1, 1});
}

kit::ImagePtr dd_placeHolderImg()
{
    // Made on the first call and returned on every later one.
    static const kit::ImagePtr image = dd_imageWithColor(UIColor::dd_placeHolderColor());
    return image;
}

kit::ImagePtr dd_sepLineImage()
{
    static kit::Remade<const kit::ImagePtr> image([] {
        // Whole pixels, with a scale that makes the picture exactly one hairline in points
        // (0.3 on a scale-3 screen, where one pixel would be 0.333).
        const double line = dd_hairline();
        // Worked for scale 3: the line is 0.3, so pixels = ceil(0.9) = 1 and the image scale is 1
        // / 0.3 ≈ 3.33, making one pixel exactly 0.3 points. At scale 2 the line is 0.5, with 1
        // pixel at scale 2.
        const int pixels = static_cast<int>(std::ceil(line * screenScale()));
        kit::Image square(pixels, pixels, pixels / line);
        const kit::Color c = UIColor::dd_separatorColor();
        // Rounds each component back to a byte: 216 / 255 in the separator colour returns to 216.
        auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
        for (int y = 0; y < pixels; ++y)
            for (int x = 0; x < pixels; ++x)
                square.setPixel(x, y, {byte(c.red), byte(c.green), byte(c.blue), byte(c.alpha)});
        return std::make_unique<const kit::ImagePtr>(share(std::move(square)));
    });
    return image.get();
}

kit::ImagePtr dd_roundImageWithCornerRadios(double radius, kit::Color color)
{
    // For example, radius 4 gives a 10 x 10 canvas with caps ceil(5) = 5, leaving no stretchable
    // middle beyond the join.
    const double side = 2 * radius + 2;
    kit::Canvas canvas({side, side}, screenScale());
    canvas.fill(kit::Path::roundedRect({0, 0, side, side}, radius), color);
    const int cap = static_cast<int>(std::ceil(side / 2));
    return share(canvas.image().stretchable(cap, cap));
}

kit::ImagePtr dd_roundImageWithHeight(double height, kit::Color color, std::optional<kit::Color> borderColor)
{
    return dd_roundImageWithHeight(height, color, borderColor, kit::RectCorner::All, 1);
}

kit::ImagePtr dd_roundImageWithHeight(
    double height, kit::Color color, std::optional<kit::Color> borderColor, unsigned corners, double lineWith)
{
    // The corner mask goes into the key as a double, next to the height and the line width.
    return kept("pill", joined({{height, double(corners), lineWith}, keyOf(color), keyOf(borderColor)}),
        [&] { return drawRoundImage(height, color, borderColor, corners, lineWith); });
}

kit::ImagePtr dd_cardImageWithInsets(kit::EdgeInsets insets, double cornerRadio, std::optional<kit::Color> receColor)
{
    return dd_cardImageWithInsets(insets, cornerRadio, receColor, UIColor::dd_separatorColor());
}

kit::ImagePtr dd_cardImageWithInsets(kit::EdgeInsets insets, double cornerRadio, std::optional<kit::Color> receColor,
    std::optional<kit::Color> borderColor)
{
    return dd_cardImageWithInsets(insets, cornerRadio, receColor, borderColor, UIColor::dd_commonBackGroundColor());
}

kit::ImagePtr dd_cardImageWithInsets(kit::EdgeInsets insets, double cornerRadio, std::optional<kit::Color> receColor,
    std::optional<kit::Color> borderColor, std::optional<kit::Color> backgroundColor)
{
    return kept("card",
        joined({{insets.top, insets.left, insets.bottom, insets.right, cornerRadio}, keyOf(receColor),
            keyOf(borderColor), keyOf(backgroundColor)}),
        [&] { return drawCardImage(insets, cornerRadio, receColor, borderColor, backgroundColor); });
}

kit::ImagePtr dd_centerCircleImageWithSize(kit::Size size, kit::Color outerColor)
{
    return kept("circle", joined({{size.width, size.height}, keyOf(outerColor)}),
        [&] { return drawCenterCircleImage(size, outerColor); });
}

kit::ImagePtr dd_defaultAvatar()
{
    // Seeded once, per process, from the system's random device.
    static std::mt19937 random{std::random_device{}()};
    const auto& avatars = defaultAvatars();
    // Each call picks independently among the loaded avatars, so two rows can get the same one.
    return avatars[static_cast<std::uint32_t>(random()) % avatars.size()];
}

kit::ImagePtr dd_defaultGrayAvatar()
{
    static const kit::ImagePtr image = DDImages::imageNamed("default_avatar_gray");
    return image;
}

kit::ImagePtr dd_originalImage(const kit::Image& image)
{
    return share(image.withRenderingMode(kit::ImageRenderingMode::AlwaysOriginal));
}

kit::ImagePtr dd_imageWithAlpha(const kit::Image& image, double alpha)
{
    const kit::Size size = image.size();
    // The canvas uses the screen's scale rather than the source image's own scale.
    kit::Canvas canvas(size, screenScale());
    canvas.drawImage(image, {{0, 0}, size}, alpha);
    // Reapplies the source's cap insets, so a stretchable source stays stretchable at the new
    // opacity.
    return share(canvas.image().resizable(image.capInsets()));
}

} // namespace UIImage
