/*
 * Builds recoloured copies of a picture. mapPixels copies the image and runs a change on each
 * four-byte pixel of the copy in place. Each effect supplies that change, and byte() turns its
 * 0..1 components back into bytes.
 */
#include "kit/graphics/ImageEffects.h"

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

std::uint8_t byte(double component)
{
    // Clamped before scaling, so 1.2 gives 255 and -0.1 gives 0, and rounding sends 0.5 to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

template <typename Change> Image mapPixels(const Image& image, Change change)
{
    Image out = image;
    std::uint8_t* p = out.data();
    const std::size_t count = std::size_t(out.pixelWidth()) * std::size_t(out.pixelHeight());
    for (std::size_t i = 0; i < count; ++i, p += 4)
        change(p);
    return out;
}

} // namespace

Image tintedImage(const Image& image, Color tint)
{
    const std::uint8_t r = byte(tint.red), g = byte(tint.green), b = byte(tint.blue);
    return mapPixels(image, [&](std::uint8_t* p) {
        p[0] = r;
        p[1] = g;
        p[2] = b;
        // Only alpha keeps the pixel's own value. Alpha 200 under tint alpha 0.5 gives
        // 200/255·0.5·255 = 100.
        p[3] = byte(p[3] / 255.0 * tint.alpha);
    });
}

Image colorControls(const Image& image, double saturation, double brightness, double contrast)
{
    return mapPixels(image, [&](std::uint8_t* p) {
        double c[3] = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
        const double luma = 0.2125 * c[0] + 0.7154 * c[1] + 0.0721 * c[2];
        for (double& v : c) {
            v = luma + (v - luma) * saturation;
            v += brightness;
            v = (v - 0.5) * contrast + 0.5;
        }
        p[0] = byte(c[0]);
        p[1] = byte(c[1]);
        p[2] = byte(c[2]);
    });
}

} // namespace kit
