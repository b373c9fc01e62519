#include "kit/graphics/Canvas.h"

#include "kit/graphics/CairoImage.h"
#include "kit/graphics/FastPNG.h"
#include "kit/graphics/Path.h"
#include "kit/graphics/PangoText.h"

#include <sys/mman.h>
#include <unistd.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

namespace kit {
namespace {

int pixels(double points, double scale)
{
    const double v = std::ceil(points * scale - 1e-9);
    return v > 0 && v < 1e6 ? static_cast<int>(v) : 0;
}

cairo_matrix_t matrixOf(const Transform& t)
{
    return {t.a, t.b, t.c, t.d, t.tx, t.ty};
}

// From a picture's stored pixels to where they show once it is upright, both in pixels.
cairo_matrix_t shownFromStored(ImageOrientation orientation, double width, double height)
{
    cairo_matrix_t m;
    // x' = xx x + xy y + x0, y' = yx x + yy y + y0; cairo takes xx, yx, xy, yy, x0, y0.
    switch (orientation) {
    case ImageOrientation::Up:
        cairo_matrix_init(&m, 1, 0, 0, 1, 0, 0);
        break;
    case ImageOrientation::UpMirrored:
        cairo_matrix_init(&m, -1, 0, 0, 1, width, 0);
        break;
    case ImageOrientation::Down:
        cairo_matrix_init(&m, -1, 0, 0, -1, width, height);
        break;
    case ImageOrientation::DownMirrored:
        cairo_matrix_init(&m, 1, 0, 0, -1, 0, height);
        break;
    case ImageOrientation::LeftMirrored:
        cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0);
        break;
    case ImageOrientation::Right:
        cairo_matrix_init(&m, 0, 1, -1, 0, height, 0);
        break;
    case ImageOrientation::RightMirrored:
        cairo_matrix_init(&m, 0, -1, -1, 0, height, width);
        break;
    case ImageOrientation::Left:
        cairo_matrix_init(&m, 0, -1, 1, 0, 0, width);
        break;
    }
    return m;
}

// Pixels whose first row lies at `top` in user space, smoothed; padding keeps their edges from
// blending with transparent pixels outside them.
void paintSmoothed(cairo_t* cr, cairo_surface_t* source, double top, double opacity)
{
    cairo_set_source_surface(cr, source, 0, top);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr, opacity);
}

// The canvas's matrix while it keeps rectangles upright: not turned, skewed or flattened.
std::optional<cairo_matrix_t> uprightMatrix(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx == 0 || m.yy == 0)
        return std::nullopt;
    return m;
}

// A coordinate along one axis moved to the nearest whole pixel. One a rounding error short of a half
// goes the same way as the half itself: the same edge reached by another sum lands on the same pixel.
double onWholePixel(double value, double scale, double offset)
{
    return (std::floor(value * scale + offset + 0.5 + 1e-6) - offset) / scale;
}

// The one opaque or empty pixel a picture's part is made of, with a pixel's margin round it (a part
// stretched smoothly blends in its neighbours' edge); none when the pixels differ or are translucent.
std::optional<Pixel> plainPixel(const Image& image, const Rect& part)
{
    const double s = image.scale();
    const int x0 = std::max(0, static_cast<int>(std::floor(part.minX() * s)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(part.minY() * s)) - 1);
    const int x1 = std::min(image.pixelWidth(), static_cast<int>(std::ceil(part.maxX() * s)) + 1);
    const int y1 = std::min(image.pixelHeight(), static_cast<int>(std::ceil(part.maxY() * s)) + 1);
    if (x0 >= x1 || y0 >= y1)
        return std::nullopt;
    const Pixel first = image.pixel(x0, y0);
    if (first.alpha != 0 && first.alpha != 255)
        return std::nullopt;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image.pixel(x, y) != first)
                return std::nullopt;
    return first;
}

} // namespace

Canvas::Canvas(Size size, double scale, bool opaque) : size_(size), scale_(scale > 0 ? scale : 1)
{
    const int width = pixels(size.width, scale_), height = pixels(size.height, scale_);
    // Sizes Cairo refuses get its own (error) surface.
    if (width > 0 && height > 0 && width <= 32767 && height <= 32767) {
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
        pixelBytes_ = std::size_t(stride) * std::size_t(height);
        pixels_ = static_cast<unsigned char*>(pixelMemory::take(pixelBytes_));
        std::memset(pixels_, 0, pixelBytes_);
        surface_ = cairo_image_surface_create_for_data(pixels_, CAIRO_FORMAT_ARGB32, width, height, stride);
    } else {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    cr_ = cairo_create(surface_);
    if (opaque) {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_paint(cr_);
    }
    cairo_scale(cr_, scale_, scale_);
}

Canvas::Canvas(Size size, double scale, unsigned char* memory, int stride, int firstRow, int rows)
    : size_(size),
      scale_(scale),
      band_(true),
      surface_(cairo_image_surface_create_for_data(
          memory, CAIRO_FORMAT_ARGB32, pixels(size.width, scale), pixels(size.height, scale), stride)),
      cr_(cairo_create(surface_))
{
    cairo_rectangle(cr_, 0, firstRow, cairo_image_surface_get_width(surface_), rows);
    cairo_clip(cr_);
    cairo_scale(cr_, scale_, scale_);
}

Canvas::Canvas(const Image& target)
    : size_(target.size()),
      scale_(target.scale()),
      surface_(cairo::createSurface(target.orientation() == ImageOrientation::Up ? target : target.redrawnUpright())),
      cr_(cairo_create(surface_))
{
    cairo_scale(cr_, scale_, scale_);
}

Canvas::~Canvas()
{
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    pixelMemory::give(pixels_, pixelBytes_);
}

Image Canvas::image() const
{
    return cairo::imageFromSurface(surface_, scale_);
}

bool Canvas::writePNG(Size size, double scale, const std::function<void(Canvas&)>& draw, const PNGSink& sink)
{
    const double s = scale > 0 ? scale : 1;
    const int w = pixels(size.width, s), h = pixels(size.height, s);
    if (w == 0 || h == 0 || w > 32767 || h > 32767)
        return false;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    const std::size_t bytes = std::size_t(stride) * std::size_t(h);
    // Room for the whole picture, so each band is drawn where the whole would be and comes out the
    // same; only the band being drawn has pages. Fresh pages are transparent.
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    const std::unique_ptr<void, std::function<void(void*)>> mapped(memory, [bytes](void* m) { munmap(m, bytes); });
    auto* base = static_cast<unsigned char*>(memory);
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // About half a megabyte of rows: a tenth of a phone screen's picture at twice its size.
    const int bandRows = std::max(1, (512 << 10) / stride);
    std::unique_ptr<Canvas> band;
    int bandTop = 0;
    std::vector<std::uint8_t> row(std::size_t(w) * 4);
    const bool written = writeFastPNG(sink, w, h, [&](int y) {
        if (!band || y >= bandTop + bandRows) {
            if (band) {
                // The band's rows are written: its pages go back, but for one the next band shares.
                const std::size_t from = std::size_t(bandTop) * std::size_t(stride) / page * page;
                const std::size_t to = std::size_t(y) * std::size_t(stride) / page * page;
                if (to > from)
                    madvise(base + from, to - from, MADV_DONTNEED);
            }
            bandTop = y;
            band.reset(new Canvas(size, s, base, stride, bandTop, std::min(bandRows, h - bandTop)));
            draw(*band);
            cairo_surface_flush(band->surface_);
        }
        cairo::straightRow(reinterpret_cast<const std::uint32_t*>(base + std::ptrdiff_t(y) * stride), w, row.data());
        return row.data();
    });
    band.reset();
    return written;
}

void Canvas::save()
{
    cairo_save(cr_);
}
void Canvas::restore()
{
    cairo_restore(cr_);
}
void Canvas::translate(double dx, double dy)
{
    cairo_translate(cr_, dx, dy);
}
void Canvas::scaleBy(double sx, double sy)
{
    cairo_scale(cr_, sx, sy);
}
void Canvas::rotate(double radians)
{
    cairo_rotate(cr_, radians);
}

void Canvas::concat(const Transform& transform)
{
    if (std::abs(transform.a * transform.d - transform.b * transform.c) < 1e-12) {
        // Cairo refuses a singular matrix; what it would draw has no area, so draw nothing.
        cairo_rectangle(cr_, 0, 0, 0, 0);
        cairo_clip(cr_);
        return;
    }
    const cairo_matrix_t m = matrixOf(transform);
    cairo_transform(cr_, &m);
}

Rect Canvas::pixelAligned(const Rect& rect) const
{
    const std::optional<cairo_matrix_t> m = uprightMatrix(cr_);
    if (!m)
        return rect;
    const double x = onWholePixel(rect.minX(), m->xx, m->x0), y = onWholePixel(rect.minY(), m->yy, m->y0);
    return {x, y, onWholePixel(rect.maxX(), m->xx, m->x0) - x, onWholePixel(rect.maxY(), m->yy, m->y0) - y};
}

void Canvas::clip(const Rect& rect)
{
    cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(cr_);
}

void Canvas::clip(const Path& path)
{
    setPath(path);
    cairo_clip(cr_);
}

void Canvas::fill(const Rect& rect, Color color)
{
    setColor(color);
    cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_fill(cr_);
}

void Canvas::fill(const Path& path, Color color)
{
    setColor(color);
    setPath(path);
    cairo_fill(cr_);
}

void Canvas::stroke(const Rect& rect, Color color, double lineWidth)
{
    Path path = Path::rect(rect);
    path.lineWidth = lineWidth;
    stroke(path, color);
}

void Canvas::stroke(const Path& path, Color color)
{
    if (path.lineWidth <= 0)
        return;
    setColor(color);
    setPath(path);
    cairo_set_line_width(cr_, path.lineWidth);
    cairo_stroke(cr_);
}

void Canvas::setColor(Color color)
{
    cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha);
}

void Canvas::setPath(const Path& path)
{
    cairo_new_path(cr_);
    for (const auto& e : path.elements()) {
        switch (e.kind) {
        case Path::Element::Move:
            cairo_move_to(cr_, e.points[0].x, e.points[0].y);
            break;
        case Path::Element::Line:
            cairo_line_to(cr_, e.points[0].x, e.points[0].y);
            break;
        case Path::Element::Curve:
            cairo_curve_to(
                cr_, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
            break;
        case Path::Element::Close:
            cairo_close_path(cr_);
            break;
        }
    }
    cairo_set_fill_rule(cr_, path.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

void Canvas::paintImagePart(
    cairo_surface_t* source, double imageScale, const Rect& from, const Rect& to, double opacity)
{
    if (from.isEmpty() || to.isEmpty())
        return;
    cairo_save(cr_);
    cairo_rectangle(cr_, to.minX(), to.minY(), to.width(), to.height());
    cairo_clip(cr_);
    cairo_translate(cr_, to.minX(), to.minY());
    cairo_scale(cr_, to.width() / from.width(), to.height() / from.height());
    cairo_translate(cr_, -from.minX(), -from.minY());
    cairo_scale(cr_, 1 / imageScale, 1 / imageScale);
    paintSmoothed(cr_, source, 0, opacity);
    cairo_restore(cr_);
}

bool Canvas::paintPlainPart(const Image& image, const Rect& from, const Rect& to, double opacity)
{
    if (from.isEmpty() || to.isEmpty())
        return true;
    // Smoothing only reaches a pixel past the part while it grows; shrunk, the filter reaches further.
    double wx = to.width(), wy = 0, hx = 0, hy = to.height();
    cairo_user_to_device_distance(cr_, &wx, &wy);
    cairo_user_to_device_distance(cr_, &hx, &hy);
    if (std::hypot(wx, wy) < from.width() * image.scale() || std::hypot(hx, hy) < from.height() * image.scale())
        return false;
    const std::optional<Pixel> pixel = plainPixel(image, from);
    if (!pixel)
        return false;
    if (pixel->alpha == 0)
        return true;
    if (opacity < 1)
        return false;
    fill(to, Color{pixel->red / 255.0, pixel->green / 255.0, pixel->blue / 255.0, 1});
    return true;
}

void Canvas::paintPicture(const Image& image, const Rect& to, double opacity)
{
    const int width = image.pixelWidth(), height = image.pixelHeight();
    const bool sideways = isSideways(image.orientation());
    cairo_save(cr_);
    cairo_rectangle(cr_, to.minX(), to.minY(), to.width(), to.height());
    cairo_clip(cr_);
    cairo_translate(cr_, to.minX(), to.minY());
    cairo_scale(cr_, to.width() / (sideways ? height : width), to.height() / (sideways ? width : height));
    // From here on a unit is a stored pixel: the picture is turned by the canvas, not redrawn.
    const cairo_matrix_t turn = shownFromStored(image.orientation(), width, height);
    cairo_transform(cr_, &turn);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Where stored rows go on the device: down or up its rows, or along its columns when turned.
    const bool rowsDown = m.xy == 0 && m.yx == 0 && m.yy != 0;
    const bool rowsAcross = m.xx == 0 && m.yy == 0 && m.xy != 0;
    const double rowStep = rowsDown ? m.yy : m.xy, rowOrigin = rowsDown ? m.y0 : m.x0;
    // The stored rows smoothing reads round a device pixel, and the rows a band brings to cairo.
    const int reach = static_cast<int>(std::min(std::ceil(1 / std::abs(rowStep)), 1e6)) + 2;
    const int bandRows = std::max(int(pictureBandBytes / (std::size_t(width) * 4)), 4 * reach);
    auto paintRows = [&](int first, int rows) {
        cairo_surface_t* source = cairo::createSurface(image, first, rows);
        paintSmoothed(cr_, source, first, opacity);
        cairo_surface_destroy(source);
    };
    if ((!rowsDown && !rowsAcross) || height <= bandRows) {
        paintRows(0, height);
        cairo_restore(cr_);
        return;
    }
    cairo_identity_matrix(cr_);
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr_, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const double clipStart = rowsDown ? clipTop : clipLeft, clipEnd = rowsDown ? clipBottom : clipRight;
    // Bands meet on whole device pixels, so each pixel is painted by one band alone, from stored rows
    // that reach past it as far as the smoothing reads: as though painted whole.
    const auto edge = [&](int row) { return std::floor(rowStep * row + rowOrigin + 0.5); };
    for (int first = 0; first < height; first += bandRows) {
        const int last = std::min(height, first + bandRows);
        // The picture's own first and last rows reach as far as the clip.
        const double firstEdge = first == 0 ? -rowStep * HUGE_VAL : edge(first);
        const double lastEdge = last == height ? rowStep * HUGE_VAL : edge(last);
        const double start = std::max(std::min(firstEdge, lastEdge), clipStart);
        const double end = std::min(std::max(firstEdge, lastEdge), clipEnd);
        if (end <= start)
            continue;
        const int readFirst = std::max(0, first - reach), readEnd = std::min(height, last + reach);
        cairo_save(cr_);
        if (rowsDown)
            cairo_rectangle(cr_, clipLeft, start, clipRight - clipLeft, end - start);
        else
            cairo_rectangle(cr_, start, clipTop, end - start, clipBottom - clipTop);
        cairo_clip(cr_);
        cairo_set_matrix(cr_, &m);
        paintRows(readFirst, readEnd - readFirst);
        cairo_restore(cr_);
    }
    cairo_restore(cr_);
}

void Canvas::drawImage(const Image& image, const Rect& given, double opacity)
{
    if (image.isEmpty() || given.isEmpty() || opacity <= 0 || outsideBand(given))
        return;
    const Rect rect = pixelAligned(given);
    const Size size = image.size();
    const EdgeInsets caps = image.capInsets();
    if (caps == EdgeInsets{}) {
        const bool plain = image.orientation() == ImageOrientation::Up &&
            paintPlainPart(image, Rect{0, 0, size.width, size.height}, rect, opacity);
        if (!plain)
            paintPicture(image, rect, opacity);
        return;
    }
    if (image.orientation() != ImageOrientation::Up)
        return drawImage(image.redrawnUpright().resizable(caps), given, opacity);
    cairo_surface_t* source = cairo::createSurface(image);
    // Nine parts: the caps keep their size (shrunk evenly when the rectangle is smaller than both
    // caps), the middle row and column stretch.
    auto split = [](double total, double lead, double trail, double target, double out[4], double in[4]) {
        const double capScale = lead + trail > target ? target / (lead + trail) : 1;
        in[0] = 0, in[1] = lead, in[2] = total - trail, in[3] = total;
        out[0] = 0, out[1] = lead * capScale, out[2] = target - trail * capScale, out[3] = target;
    };
    double inX[4], outX[4], inY[4], outY[4];
    split(size.width, caps.left, caps.right, rect.width(), outX, inX);
    split(size.height, caps.top, caps.bottom, rect.height(), outY, inY);
    // Parts that meet inside a pixel each cover only their share of it, and what lies under shows
    // through the seam: on an upright canvas they meet on whole pixels, as the picture's edges lie.
    if (const std::optional<cairo_matrix_t> m = uprightMatrix(cr_)) {
        auto snap = [](double out[4], double origin, double scale, double offset) {
            for (int i = 1; i < 3; ++i)
                out[i] = std::clamp(onWholePixel(origin + out[i], scale, offset) - origin, out[i - 1], out[3]);
        };
        snap(outX, rect.minX(), m->xx, m->x0);
        snap(outY, rect.minY(), m->yy, m->y0);
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect from{inX[column], inY[row], inX[column + 1] - inX[column], inY[row + 1] - inY[row]};
            const Rect to{rect.minX() + outX[column], rect.minY() + outY[row], outX[column + 1] - outX[column],
                outY[row + 1] - outY[row]};
            // A stretched card is mostly one colour: filling it costs far less than smoothing it.
            if (!paintPlainPart(image, from, to, opacity))
                paintImagePart(source, image.scale(), from, to, opacity);
        }
    }
    cairo_surface_destroy(source);
}

void Canvas::drawPixels(const std::uint8_t* pixels, int width, int height, int stride, const Rect& rect)
{
    if (width <= 0 || height <= 0 || rect.isEmpty() || outsideBand(rect))
        return;
    // cairo only reads them here: the surface is gone before the call returns.
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        const_cast<std::uint8_t*>(pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
    paintImagePart(source, 1, Rect{0, 0, double(width), double(height)}, rect, 1);
    cairo_surface_destroy(source);
}

void Canvas::drawText(const AttributedString& text, const Rect& rect, const TextStyle& style)
{
    if (text.length() == 0 || rect.width() <= 0)
        return;
    // Lines start at the top and may run past the bottom or the sides; no glyph reaches an em above
    // the top. Bands wholly above the text need no layout.
    const double em = style.font.pointSize;
    if (outsideBand({rect.minX(), rect.minY() - em, rect.width(), std::numeric_limits<double>::infinity()}))
        return;
    const auto box = pango::layoutTextBox(text, style, rect.width(), rect.height());
    showLines(box.layout, box.shown, rect, style);
}

void Canvas::drawText(const TextLayout& text, const Rect& rect, const TextStyle& style)
{
    showLines(text.layout(), text.shown(), rect, style);
}

bool Canvas::outsideBand(const Rect& rect) const
{
    if (!band_)
        return false;
    // Bands are whole rows, so only the height counts.
    double left, top, right, bottom;
    cairo_clip_extents(cr_, &left, &top, &right, &bottom);
    // A point of room for smoothing at the edges.
    return rect.maxY() + 1 <= top || rect.minY() - 1 >= bottom;
}

void Canvas::showLines(PangoLayout* layout, Size shown, const Rect& rect, const TextStyle& style)
{
    if (band_) {
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout, &ink, nullptr);
        if (outsideBand(Rect{rect.minX() + ink.x, rect.minY() + ink.y, double(ink.width), double(ink.height)}))
            return;
    }
    cairo_save(cr_);
    // Lines past the limit may be laid out (when not cut by an ellipsis) but must not show.
    if (style.numberOfLines > 0 && pango_layout_get_line_count(layout) > style.numberOfLines) {
        cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.width(), shown.height);
        cairo_clip(cr_);
    }
    setColor(style.color);
    cairo_move_to(cr_, rect.minX(), rect.minY());
    // The layout stays in the measuring context, so the text draws exactly as it measured.
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
}

void Canvas::drawText(std::string_view text, const Rect& rect, const TextStyle& style)
{
    drawText(AttributedString(std::string(text)), rect, style);
}

void Canvas::beginGroup()
{
    cairo_push_group(cr_);
}

void Canvas::endGroup(double alpha)
{
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, std::clamp(alpha, 0.0, 1.0));
}

} // namespace kit
