#include "kit/ui/Rendering.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <span>
#include <vector>

namespace kit {
namespace {

Path boundsPath(const View& view, const Rect& rect)
{
    return view.cornerRadius() > 0 ? Path::roundedRect(rect, view.cornerRadius()) : Path::rect(rect);
}

void drawBorder(const View& view, const Rect& edges, Canvas& canvas)
{
    const double width = view.borderWidth();
    if (width <= 0 || view.borderColor().alpha <= 0)
        return;
    // The border lies inside the edges, over the content and the subviews.
    const Rect inner = edges.insetBy(width / 2, width / 2);
    Path path = view.cornerRadius() > 0 ? Path::roundedRect(inner, std::max(view.cornerRadius() - width / 2, 0.0))
                                        : Path::rect(inner);
    path.lineWidth = width;
    canvas.stroke(path, view.borderColor());
}

// Three box blurs in a row, close to a Gaussian of the standard deviation, along one axis of the
// values (rows of `width`, `step` apart for a column). Beyond the edges everything is 0.
void boxBlur(std::vector<double>& values, int count, int lines, int stride, int step, double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const int lowerPasses =
        int(std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4)));
    std::vector<double> line(static_cast<std::size_t>(count));
    for (int pass = 0; pass < 3; ++pass) {
        const int radius = ((pass < lowerPasses ? lower : upper) - 1) / 2;
        if (radius <= 0)
            continue;
        for (int l = 0; l < lines; ++l) {
            double* first = values.data() + std::ptrdiff_t(l) * stride;
            for (int i = 0; i < count; ++i)
                line[std::size_t(i)] = first[std::ptrdiff_t(i) * step];
            double sum = 0;
            for (int i = 0; i <= std::min(radius, count - 1); ++i)
                sum += line[std::size_t(i)];
            for (int i = 0; i < count; ++i) {
                first[std::ptrdiff_t(i) * step] = sum / (2 * radius + 1);
                if (i + radius + 1 < count)
                    sum += line[std::size_t(i + radius + 1)];
                if (i - radius >= 0)
                    sum -= line[std::size_t(i - radius)];
            }
        }
    }
}

// The shadow the platform's layer casts: the coverage of all the view draws, blurred, coloured,
// moved by the offset and drawn before the view.
void drawShadow(View& view, Canvas& canvas)
{
    const Rect& bounds = view.bounds();
    const double margin = std::ceil(3 * std::max(view.shadowRadius(), 0.0));
    const Size size{bounds.width() + 2 * margin, bounds.height() + 2 * margin};
    Canvas shape(size, canvas.scale());
    shape.translate(margin - bounds.minX(), margin - bounds.minY());
    renderContent(view, shape);
    Image image = shape.image();
    const int width = image.pixelWidth(), height = image.pixelHeight();
    std::vector<double> coverage(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            coverage[std::size_t(y * width + x)] = image.pixel(x, y).alpha / 255.0;
    const double sigma = std::max(view.shadowRadius(), 0.0) * canvas.scale();
    boxBlur(coverage, width, height, width, 1, sigma);
    boxBlur(coverage, height, width, 1, width, sigma);
    const Color colour = view.shadowColor();
    const double opacity = std::clamp(view.shadowOpacity(), 0.0, 1.0) * colour.alpha;
    auto channel = [](double value) { return std::uint8_t(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                {channel(colour.red), channel(colour.green), channel(colour.blue),
                    channel(coverage[std::size_t(y * width + x)] * opacity)});
    const Size offset = view.shadowOffset();
    canvas.drawImage(image,
        {bounds.minX() - margin + offset.width, bounds.minY() - margin + offset.height, size.width, size.height});
}

} // namespace

void renderContent(View& view, Canvas& canvas)
{
    const Rect& bounds = view.bounds();
    // The layer's edges lie on whole pixels, as its pictures' do (Canvas::drawImage), so that a view
    // at a fraction of a pixel covers its edge pixels whole: a background, picture or clip that ended
    // inside them would let what lies under show through as a faint line.
    const Rect edges = canvas.pixelAligned(bounds);
    if (view.backgroundColor().alpha > 0)
        canvas.fill(boundsPath(view, edges), view.backgroundColor());
    canvas.save();
    if (view.clipsToBounds())
        canvas.clip(boundsPath(view, edges));
    view.draw(canvas, bounds);
    view.clearNeedsDisplay();
    for (View* child : view.subviewsInDrawingOrder())
        render(*child, canvas);
    view.drawAboveSubviews(canvas, bounds);
    canvas.restore();
    drawBorder(view, edges, canvas);
}

void render(View& view, Canvas& canvas)
{
    if (view.isHidden() || view.alpha() <= 0)
        return;
    const Rect& bounds = view.bounds();
    canvas.save();
    canvas.translate(view.center().x, view.center().y);
    if (!view.transform3D().isIdentity())
        canvas.concat(view.transform());
    canvas.translate(-bounds.midX(), -bounds.midY());
    const bool group = view.alpha() < 1;
    if (group)
        canvas.beginGroup();
    if (view.shadowOpacity() > 0)
        drawShadow(view, canvas);
    renderContent(view, canvas);
    if (group)
        canvas.endGroup(view.alpha());
    canvas.restore();
}

Image snapshot(View& view)
{
    view.layoutIfNeeded();
    const Rect& bounds = view.bounds();
    Canvas canvas(bounds.size, Screen::main().scale());
    if (view.isHidden() || view.alpha() <= 0)
        return canvas.image();
    canvas.translate(-bounds.minX(), -bounds.minY());
    const bool group = view.alpha() < 1;
    if (group)
        canvas.beginGroup();
    renderContent(view, canvas);
    if (group)
        canvas.endGroup(view.alpha());
    return canvas.image();
}

namespace {

// Every visible window, back to front, on a canvas of the main screen's size and scale.
void drawScreen(Canvas& canvas)
{
    for (Window* window : Window::windows()) {
        window->layoutIfNeeded();
        render(*window, canvas);
    }
}

bool writeFile(const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace

Image snapshotScreen()
{
    Screen& screen = Screen::main();
    Canvas canvas(screen.bounds().size, screen.scale());
    drawScreen(canvas);
    return canvas.image();
}

bool writeScreenPNG(const std::string& path)
{
    Screen& screen = Screen::main();
    // Straight to the file, so the compressed picture is never held whole either.
    std::ofstream out(path, std::ios::binary);
    const bool drawn = out &&
        Canvas::writePNG(screen.bounds().size, screen.scale(), drawScreen, [&out](std::span<const std::uint8_t> bytes) {
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            return bool(out);
        });
    out.close();
    return drawn && out;
}

bool writePNG(const Image& image, const std::string& path)
{
    return writeFile(image.encodePNG(Image::PNGEffort::Fastest), path);
}

} // namespace kit
