#include "kit/graphics/CairoImage.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kit::cairo {

// Both directions swap red and blue within a word: R, G, B, A in memory is a little-endian word.
static_assert(std::endian::native == std::endian::little);

cairo_surface_t* createSurface(const Image& image)
{
    return createSurface(image, 0, image.pixelHeight());
}

cairo_surface_t* createSurface(const Image& image, int firstRow, int rows)
{
    const int w = image.pixelWidth(), h = rows;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_flush(surface);
    unsigned char* base = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const std::uint8_t* pixels = image.rgba().data() + std::ptrdiff_t(firstRow) * w * 4;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + std::ptrdiff_t(y) * stride);
        const std::uint8_t* src = pixels + std::ptrdiff_t(y) * w * 4;
        // As when reading back: a vectorised swap for the opaque and empty pixels, then the
        // multiplications only where a row has translucent ones.
        std::uint32_t translucent = 0;
        for (int x = 0; x < w; ++x) {
            std::uint32_t p;
            std::memcpy(&p, src + std::ptrdiff_t(x) * 4, 4);
            const std::uint32_t a = p >> 24;
            // An empty pixel is all zero premultiplied, whatever colour it kept.
            row[x] = a == 0 ? 0 : (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            translucent |= (a + 1) & 0xFEu; // non-zero for alphas 1 to 254
        }
        if (translucent == 0)
            continue;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* px = src + std::ptrdiff_t(x) * 4;
            const std::uint32_t a = px[3];
            if (a == 255 || a == 0)
                continue;
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pre(px[0]) << 16) | (pre(px[1]) << 8) | pre(px[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

void straightRow(const std::uint32_t* row, int width, std::uint8_t* rgba)
{
    // Most of a screen is opaque or empty, where premultiplied and straight are the same: a plain
    // byte swap the compiler vectorises, then a second look only at the translucent pixels.
    std::uint32_t translucent = 0;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const std::uint32_t word = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        std::memcpy(rgba + std::ptrdiff_t(x) * 4, &word, 4);
        translucent |= ((p >> 24) + 1) & 0xFEu; // non-zero for alphas 1 to 254
    }
    if (translucent == 0)
        return;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x], a = p >> 24;
        if (a == 255 || a == 0)
            continue;
        auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>((c * 255 + a / 2) / a, 255); };
        std::uint8_t* out = rgba + std::ptrdiff_t(x) * 4;
        out[0] = static_cast<std::uint8_t>(straight((p >> 16) & 0xFF));
        out[1] = static_cast<std::uint8_t>(straight((p >> 8) & 0xFF));
        out[2] = static_cast<std::uint8_t>(straight(p & 0xFF));
    }
}

Image imageFromSurface(cairo_surface_t* surface, double scale)
{
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const unsigned char* base = cairo_image_surface_get_data(surface);
    if (!base)
        return Image(w, h, scale);
    Image image = Image::unfilled(w, h, scale);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        straightRow(reinterpret_cast<const std::uint32_t*>(base + std::ptrdiff_t(y) * stride), w,
            image.data() + std::ptrdiff_t(y) * w * 4);
    return image;
}

} // namespace kit::cairo

namespace kit {

Image Image::resized(Size pixels) const
{
    // Fractions round up; NaN, zero and less give no pixels.
    auto whole = [](double v) { return v > 0 ? static_cast<int>(std::min(std::ceil(v), 1e6)) : 0; };
    const int w = whole(pixels.width), h = whole(pixels.height);
    if (w == 0 || h == 0 || isEmpty() || std::int64_t(w) * h > maxPixels)
        return Image(0, 0, scale_, orientation_);
    cairo_surface_t* source = cairo::createSurface(*this);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, double(w) / width_, double(h) / height_);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Padding keeps the edges opaque: without it the filter would blend in transparent outside pixels.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    Image result = cairo::imageFromSurface(target, scale_);
    result.orientation_ = orientation_;
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    return result;
}

} // namespace kit
