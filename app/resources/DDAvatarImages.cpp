/*
 * Registers the default-avatar painters. Each one draws the same white head and shoulders over its
 * own ground colour. The name table is built once, and a picture is drawn only when its painter is
 * called.
 */
#include "app/resources/DDImagePainters.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"

#include <array>
#include <cstdint>
#include <string>

namespace DDImages {
namespace {

kit::Color fromHex(std::uint32_t hex)
{
    // Each byte of 0xRRGGBB becomes a channel from 0 to 1; e.g. 0x5072A8 gives about 0.31 red,
    // 0.45 green and 0.66 blue, fully opaque.
    return kit::Color{((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1};
}

// A default avatar, 60 x 60 points: a head and shoulders in white over a coloured ground.
kit::Image avatarPicture(std::uint32_t ground)
{
    kit::Canvas canvas({60, 60}, kit::Screen::main().scale());
    canvas.fill(kit::Rect{0, 0, 60, 60}, fromHex(ground));
    const kit::Color white{1, 1, 1, 0.9};
    canvas.fill(kit::Path::oval({20, 12, 20, 20}), white);
    canvas.fill(kit::Path::roundedRect({12, 36, 36, 30}, 15), white);
    return canvas.image();
}

} // namespace

const Painters& avatarPainters()
{
    static const Painters all = [] {
        Painters made;
        const std::array<std::uint32_t, 13> grounds = {0x95CF58, 0x5072A8, 0xE8493C, 0xF5A623, 0x4A90E2, 0x7ED321,
            0xBD10E0, 0x50E3C2, 0xB8860B, 0x8B572A, 0x417505, 0xD0021B, 0x9013FE};
        for (std::size_t i = 0; i < grounds.size(); ++i)
            made.emplace(
                "default_avatar_" + std::to_string(i + 1), [ground = grounds[i]] { return avatarPicture(ground); });
        made.emplace("default_avatar_gray", [] { return avatarPicture(0xC8C8C8); });
        return made;
    }();
    return all;
}

} // namespace DDImages
