/*
 * Draws a seed picture as a JPEG card on demand and caches it. jpeg splits a "_t" suffix off the
 * name, looks up the label, and draws once per requested name while holding the mutex. draw fills
 * a square in the name's colour, lays a translucent white oval over it and centres the label in
 * white.
 */
#include "tools/demo-service/Pictures.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/TextBox.h"

#include <algorithm>
#include <functional>

namespace demo {
namespace {

constexpr double kFullSide = 600;
constexpr double kThumbSide = 200;

// Field and harvest colours, picked by the picture's name so a picture looks the same every time.
kit::Color colourFor(const std::string& name)
{
    static const kit::Color palette[] = {
        {0.30, 0.56, 0.24},
        {0.55, 0.71, 0.25},
        {0.80, 0.62, 0.18},
        {0.62, 0.42, 0.24},
        {0.20, 0.50, 0.55},
        {0.75, 0.35, 0.25},
        {0.45, 0.38, 0.60},
        {0.85, 0.50, 0.30},
    };
    // The name's hash modulo the palette's eight entries picks the colour.
    return palette[std::hash<std::string>{}(name) % std::size(palette)];
}

std::size_t characterCount(const std::string& text)
{
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a three-byte character
    // counts once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string draw(const std::string& name, const std::string& label, double side)
{
    kit::Canvas canvas({side, side}, 1, true);
    kit::Color colour = colourFor(name);
    canvas.fill(kit::Rect{0, 0, side, side}, colour);
    canvas.fill(kit::Path::oval({side * 0.1, side * 0.1, side * 0.8, side * 0.8}), kit::Color::white(1, 0.25));

    kit::TextStyle style;
    double characters = static_cast<double>(std::max<std::size_t>(characterCount(label), 1));
    // The font shrinks with the label, but no further than six characters' width. At side 600, two
    // characters give min(192, 210) = 192, and ten characters give 70.
    style.font = kit::Font{std::min(side * 0.32, side * 0.7 / std::min(characters, 6.0)), true};
    style.color = kit::Color::white(1);
    style.alignment = kit::TextAlignment::Center;
    double width = side * 0.8;
    kit::Size text = kit::measureTextBox(kit::AttributedString(label), style, width);
    canvas.drawText(label, {side * 0.1, (side - text.height) / 2, width, text.height}, style);

    std::vector<std::uint8_t> bytes = canvas.image().encodeJPEG(0.85);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

Pictures::Pictures(std::map<std::string, std::string> labels) : labels_(std::move(labels))
{
}

std::optional<std::string> Pictures::jpeg(const std::string& name)
{
    // Only names longer than "_t" itself can be thumbnails: "crop1_t" is the thumbnail of "crop1",
    // while "_t" is looked up whole.
    bool thumbnail = name.size() > 2 && name.ends_with("_t");
    std::string picture = thumbnail ? name.substr(0, name.size() - 2) : name;
    auto label = labels_.find(picture);
    if (label == labels_.end())
        return std::nullopt;

    std::lock_guard lock(mutex_);
    // The full picture and the thumbnail are cached under their own names. An empty entry means
    // not drawn yet, and the drawing happens while the lock is held.
    auto& bytes = drawn_[name];
    if (bytes.empty())
        bytes = draw(picture, label->second, thumbnail ? kThumbSide : kFullSide);
    return bytes;
}

} // namespace demo
