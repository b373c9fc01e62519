#pragma once
// A bitmap picture. Pixels are RGBA, 8 bits each, straight (not premultiplied) alpha, rows from the
// top. `scale` relates pixels to points; `orientation` says how the stored pixels must be turned to
// show upright, as the platform's image orientation (a JPEG's EXIF tag 1..8 maps onto it).
#include "kit/graphics/Geometry.h"
#include "kit/graphics/PixelMemory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kit {

enum class ImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// EXIF orientation 1..8; anything else is Up.
ImageOrientation orientationFromExif(int exifValue);
// Left and right turns (mirrored or not): shown, width and height swap.
bool isSideways(ImageOrientation orientation);

// How a view that tints (tab bar, button) draws the image: in its own colours, or its alpha as a mask
// of the tint colour. Automatic leaves it to the view, which draws its own colours.
enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

struct Pixel {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const Pixel&) const = default;
};

class Image {
public:
    // Pictures larger than this are refused when decoding, so a hostile file cannot claim gigabytes.
    static constexpr std::int64_t maxPixels = 64LL * 1024 * 1024;
    // What a picture from outside may take in coefficients, which a progressive or multi-scan JPEG
    // keeps until its last scan whatever scale it is decoded at: a 12 MP photo as image editors save
    // it (4:4:4, 70 MiB) or a 24 MP camera's (4:2:0, 69 MiB). Larger ones are refused.
    static constexpr std::int64_t maxDecoderBytes = 72LL << 20;
    // What a PNG's image data may inflate to, as far as it is read: all of it, or an interlaced one's
    // passes that hold enough. Inflating is a PNG's work, and this much costs about what decoding the
    // largest photo above does (a 24 MP camera's, progressive): a PNG that would take more is refused,
    // a 6000 x 4000 one in 8-bit RGBA shows.
    static constexpr std::int64_t maxInflatedBytes = 96LL << 20;

    Image() = default;
    // Transparent pixels; negative sizes count as 0, a scale that is not above 0 as 1.
    Image(int pixelWidth, int pixelHeight, double scale = 1, ImageOrientation orientation = ImageOrientation::Up);

    // As the constructor, with the pixels left as the memory held them: for code that writes every
    // one at once, where clearing a screen's megabytes first is time lost.
    static Image unfilled(
        int pixelWidth, int pixelHeight, double scale = 1, ImageOrientation orientation = ImageOrientation::Up);

    // JPEG (with its EXIF orientation) or PNG; none for anything else or damaged data.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes);
    // As decode, with at most `pixelBudget` pixels: a larger picture is scaled down evenly as it is
    // read to the largest size of its shape within the budget (a JPEG from the smallest of the
    // codec's scales that covers that size, a PNG row by row or from the interlaced passes it needs),
    // never held whole. Its scale shrinks by the same factor, so its size in points stays within a
    // pixel of the original. None for a shape no view can show (see sizeWithin), and for a
    // progressive or multi-scan JPEG whose coefficients alone would take more than a 24 MP photo's,
    // or that has more scans than any encoder writes.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::int64_t pixelBudget);
    // What a picture's header says, read without decoding; its EXIF orientation is read here once.
    struct Header {
        enum class Format { none, jpeg, png };
        Format format = Format::none;
        // As shown, upright (a JPEG's orientation may turn its stored size); 0 x 0 when it does not read.
        std::int64_t width = 0, height = 0;
        ImageOrientation orientation = ImageOrientation::Up;
        // What the decoder holds for the whole picture besides the rows it hands out: a progressive or
        // multi-scan JPEG's coefficients, which it keeps until its last scan; 0 where it streams.
        std::int64_t decoderBytes = 0;
        bool interlaced = false; // a PNG stored in Adam7's passes
    };
    static Header readHeader(std::span<const std::uint8_t> bytes);
    // As decode within a budget, with the header already read from these bytes.
    static std::optional<Image> decode(
        std::span<const std::uint8_t> bytes, const Header& header, std::int64_t pixelBudget);
    // As decode, but a JPEG is read only as far as its size and orientation and keeps its bytes:
    // the pixels are decoded on first use, and decodedAtLeast can decode it straight at a fraction
    // of its size. For camera photos, which are mostly made smaller before anything shows them.
    static std::optional<Image> decodeWhenUsed(std::vector<std::uint8_t> bytes);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    double scale() const { return scale_; }
    ImageOrientation orientation() const { return orientation_; }
    // The size shown, in points: width and height swap for the four left and right orientations.
    Size size() const;

    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel p);
    const PixelBytes& rgba() const;
    std::uint8_t* data();

    // Both encode the picture as shown (upright); JPEG drops alpha. Quality 0..1 maps to 1..100.
    // An empty image encodes to no bytes. A fast PNG has the same pixels in a larger file, for
    // pictures written once and seldom kept, such as screenshots: it takes about a fifth of the time.
    enum class PNGEffort { Smallest, Fastest };
    std::vector<std::uint8_t> encodeJPEG(double quality) const;
    std::vector<std::uint8_t> encodePNG(PNGEffort effort = PNGEffort::Smallest) const;

    // The pixels turned as the orientation says; the answer's orientation is Up, its scale the same.
    Image redrawnUpright() const;
    // The stored pixels scaled to the given pixel size (fractions round up) with smooth filtering;
    // orientation and scale stay. A size of zero or less gives an empty image.
    Image resized(Size pixels) const;
    // A picture that still has its JPEG bytes, decoded at the smallest of the codec's scales
    // (1/8, 1/4, 3/8 .. 7/8) that keeps at least `uprightPixels` (width and height as shown). Its
    // scale shrinks by the same factor, so its size in points stays within a pixel of the original;
    // orientation stays. None for other pictures, or when no smaller scale is large enough.
    std::optional<Image> decodedAtLeast(Size uprightPixels) const;

    // Stretching, in points: drawn larger, the caps stay as they are and the middle stretches.
    const EdgeInsets& capInsets() const { return capInsets_; }
    bool isStretchable() const { return capInsets_ != EdgeInsets{}; }
    Image resizable(const EdgeInsets& capInsets) const;
    // The platform's older form: the one-point column right of the left cap and row below the top
    // cap stretch; a cap of 0 stretches the whole axis.
    Image stretchable(int leftCapWidth, int topCapHeight) const;
    int leftCapWidth() const { return static_cast<int>(capInsets_.left); }
    int topCapHeight() const { return static_cast<int>(capInsets_.top); }

    ImageRenderingMode renderingMode() const { return renderingMode_; }
    Image withRenderingMode(ImageRenderingMode mode) const;

private:
    struct Encoded;

    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    ImageOrientation orientation_ = ImageOrientation::Up;
    PixelBytes pixels_;
    // Set while the pixels are still to be decoded from these bytes; copies share the decoding.
    std::shared_ptr<Encoded> encoded_;
    EdgeInsets capInsets_;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
};

// Views share pictures as the platform shares its image objects; none is "no image".
using ImagePtr = std::shared_ptr<const Image>;

} // namespace kit
