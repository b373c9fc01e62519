/*
 * Holds the orientation helpers and the plain pixel work of Image: its constructors, shown size,
 * per-pixel access and turning upright. Pixels are read through rgba() and written through data(),
 * so a picture still waiting to be decoded is decoded first, and a write gives it its own copy.
 * orientationFromExif and isSideways feed size() and redrawnUpright(), which swap width and height
 * for the four sideways orientations.
 */
#include "kit/graphics/Image.h"

#include <algorithm>
#include <cstring>

namespace kit {

// Values outside 2..8 fall to Up, including 1 and the 1 that exifOrientation gives when it fails.
ImageOrientation orientationFromExif(int exifValue)
{
    switch (exifValue) {
    case 2:
        return ImageOrientation::UpMirrored;
    case 3:
        return ImageOrientation::Down;
    case 4:
        return ImageOrientation::DownMirrored;
    case 5:
        return ImageOrientation::LeftMirrored;
    case 6:
        return ImageOrientation::Right;
    case 7:
        return ImageOrientation::RightMirrored;
    case 8:
        return ImageOrientation::Left;
    default:
        return ImageOrientation::Up;
    }
}

bool isSideways(ImageOrientation o)
{
    return o == ImageOrientation::Left || o == ImageOrientation::Right || o == ImageOrientation::LeftMirrored ||
        o == ImageOrientation::RightMirrored;
}

Image::Image(int pixelWidth, int pixelHeight, double scale, ImageOrientation orientation)
    : width_(std::max(pixelWidth, 0)),
      height_(std::max(pixelHeight, 0)),
      scale_(scale > 0 ? scale : 1),
      orientation_(orientation)
{
    // One zero side zeroes both, so an empty image is always 0 x 0 and agrees with its pixel
    // count: 5 x 0 becomes 0 x 0.
    if (width_ == 0 || height_ == 0)
        width_ = height_ = 0;
    pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
}

Image Image::unfilled(int pixelWidth, int pixelHeight, double scale, ImageOrientation orientation)
{
    // Starts from 0 x 0 so the constructor allocates and zeroes nothing. Only a size with both
    // sides positive takes pixels; any other stays empty with the given scale and orientation.
    Image image(0, 0, scale, orientation);
    if (pixelWidth > 0 && pixelHeight > 0) {
        image.width_ = pixelWidth;
        image.height_ = pixelHeight;
        image.pixels_.resize(std::size_t(pixelWidth) * std::size_t(pixelHeight) * 4);
    }
    return image;
}

Size Image::size() const
{
    // 200 x 100 pixels at scale 2 give 100 x 50 points, or 50 x 100 when sideways.
    double w = width_ / scale_, h = height_ / scale_;
    return isSideways(orientation_) ? Size{h, w} : Size{w, h};
}

Pixel Image::pixel(int x, int y) const
{
    // Coordinates outside the picture read as an all-zero pixel, and nothing fails.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    // Goes through rgba(), so a picture still holding JPEG bytes is decoded on this first read.
    const std::uint8_t* p = &rgba()[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Pixel p)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    // Goes through data(), so a picture still sharing undecoded bytes takes its own copy before
    // the write.
    std::uint8_t* d = data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    d[0] = p.red;
    d[1] = p.green;
    d[2] = p.blue;
    d[3] = p.alpha;
}

Image Image::redrawnUpright() const
{
    const int w = width_, h = height_;
    const std::uint8_t* stored = rgba().data();
    const bool sideways = isSideways(orientation_);
    // The result starts zeroed and Up, with the stored sides swapped when sideways, and keeps the
    // scale.
    Image out(sideways ? h : w, sideways ? w : h, scale_);
    for (int y = 0; y < out.height_; ++y) {
        for (int x = 0; x < out.width_; ++x) {
            // The stored pixel that shows at (x, y) once upright.
            int sx = x, sy = y;
            switch (orientation_) {
            case ImageOrientation::Up:
                break;
            case ImageOrientation::UpMirrored:
                sx = w - 1 - x;
                break;
            case ImageOrientation::Down:
                sx = w - 1 - x;
                sy = h - 1 - y;
                break;
            case ImageOrientation::DownMirrored:
                sy = h - 1 - y;
                break;
            case ImageOrientation::LeftMirrored:
                sx = y;
                sy = x;
                break;
            // Stored 3 x 2 (w 3, h 2) turned Right gives a 2 x 3 result whose (0, 0) reads stored
            // (0, 1), the bottom left.
            case ImageOrientation::Right:
                sx = y;
                sy = h - 1 - x;
                break;
            case ImageOrientation::RightMirrored:
                sx = w - 1 - y;
                sy = h - 1 - x;
                break;
            case ImageOrientation::Left:
                sx = w - 1 - y;
                sy = x;
                break;
            }
            // Indices stay in range: when sideways, x < h and y < w, which matches the bounds of
            // sy and sx.
            std::memcpy(&out.pixels_[(std::size_t(y) * std::size_t(out.width_) + std::size_t(x)) * 4],
                stored + (std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4, 4);
        }
    }
    return out;
}

} // namespace kit
