#pragma once
// Drawing onto a bitmap through Cairo, in points: a canvas of a size in points at a scale has
// ceil(size x scale) pixels. Making one is the platform's "begin image context"; image() takes the
// picture out. Views draw through it; so does code that makes images.
#include "kit/graphics/Color.h"
#include "kit/graphics/FastPNG.h"
#include "kit/graphics/Geometry.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/TextBox.h"
#include "kit/graphics/Transform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kit {

class Path;

class Canvas {
public:
    // Transparent pixels, or opaque black ones when `opaque`.
    Canvas(Size size, double scale, bool opaque = false);
    // Starts from the picture, shown upright, at its size and scale.
    explicit Canvas(const Image& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    // The pixels drawn so far, as an upright image at the canvas's scale.
    Image image() const;
    // What `draw` draws on a canvas of the size and scale, given to `sink` as a fast PNG (see
    // Image::encodePNG). It is drawn a band of rows at a time, as the file reaches them: a screen's
    // picture takes megabytes, a band a small part of that. `draw` runs once for each band and must
    // draw the same each time. A smoothed picture cut by a band's edge may come out a shade (1 of
    // 255) off in its edge pixels. False when there is nothing to draw, libpng fails or the sink
    // refuses bytes.
    static bool writePNG(Size size, double scale, const std::function<void(Canvas&)>& draw, const PNGSink& sink);

    void save();
    void restore();
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const Transform& transform);

    // The rectangle with its edges moved to the nearest whole pixels on an upright canvas; as given
    // on a turned one. Two things drawn in one rectangle so come out on the same pixels.
    Rect pixelAligned(const Rect& rect) const;

    // Clips narrow what later drawing reaches, until the matching restore().
    void clip(const Rect& rect);
    void clip(const Path& path);

    void fill(const Rect& rect, Color color);
    void fill(const Path& path, Color color);
    // The line is centred on the edge, as the platform strokes.
    void stroke(const Rect& rect, Color color, double lineWidth);
    void stroke(const Path& path, Color color);

    // Shown upright in the rectangle; a stretchable image keeps its caps and stretches its middle.
    // On an upright canvas its edges, like the seams of its parts, fall on whole pixels
    // (pixelAligned): what lies under a picture that ends inside a pixel shows through that pixel.
    void drawImage(const Image& image, const Rect& rect, double opacity = 1);
    // Pixels of one point each, premultiplied ARGB in native byte order (as cairo keeps them),
    // stretched over the rectangle as drawImage would; they are read, not copied.
    void drawPixels(const std::uint8_t* pixels, int width, int height, int stride, const Rect& rect);
    // Lines start at the rectangle's top and wrap at its width (see TextBox.h).
    void drawText(const AttributedString& text, const Rect& rect, const TextStyle& style);
    void drawText(std::string_view text, const Rect& rect, const TextStyle& style);
    // Lines laid out before, for a box that lays them out the same (TextLayout::drawsAs).
    void drawText(const TextLayout& text, const Rect& rect, const TextStyle& style);

    // Everything drawn between the two is put down at once with the given opacity, so overlapping
    // parts do not show through each other.
    void beginGroup();
    void endGroup(double alpha);

private:
    // Draws on the caller's pixels of a whole canvas of the size and scale (`stride` bytes a row),
    // clipped to the rows [firstRow, firstRow + rows).
    Canvas(Size size, double scale, unsigned char* memory, int stride, int firstRow, int rows);
    void setColor(Color color);
    void setPath(const Path& path);
    void paintImagePart(cairo_surface_t* source, double imageScale, const Rect& from, const Rect& to, double opacity);
    // The whole picture over the rectangle, its stored pixels turned upright by the canvas. A large
    // one is brought to cairo a band of its rows at a time, and only the bands the clip lets through:
    // drawing a screen-sized picture then holds a megabyte of it twice, not all of it.
    void paintPicture(const Image& image, const Rect& to, double opacity);
    static constexpr std::size_t pictureBandBytes = 1 << 20;
    // Paints a part of one opaque or empty colour as a fill; false when the part is not such.
    bool paintPlainPart(const Image& image, const Rect& from, const Rect& to, double opacity);
    void showLines(PangoLayout* layout, Size shown, const Rect& rect, const TextStyle& style);
    // Whether what is drawn inside the rectangle stays off a band's rows: a band skips what the
    // other bands draw, as each draws the whole screen. False on other canvases.
    bool outsideBand(const Rect& rect) const;

    Size size_;
    double scale_;
    // The surface's pixels when they are picture memory to hand back (see PixelMemory.h).
    unsigned char* pixels_ = nullptr;
    std::size_t pixelBytes_ = 0;
    bool band_ = false;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

} // namespace kit
