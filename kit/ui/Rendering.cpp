#include "kit/ui/Rendering.h"

#include "kit/graphics/Canvas.h"
#include "kit/graphics/Path.h"
#include "kit/ui/Screen.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <fstream>

namespace kit {
namespace {

Path boundsPath(const View& view, const Rect& rect)
{
    return view.cornerRadius() > 0 ? Path::roundedRect(rect, view.cornerRadius()) : Path::rect(rect);
}

void drawBorder(const View& view, Canvas& canvas)
{
    const double width = view.borderWidth();
    if (width <= 0 || view.borderColor().alpha <= 0)
        return;
    // The border lies inside the bounds, over the content and the subviews.
    const Rect inner = view.bounds().insetBy(width / 2, width / 2);
    Path path = view.cornerRadius() > 0 ? Path::roundedRect(inner, std::max(view.cornerRadius() - width / 2, 0.0))
                                        : Path::rect(inner);
    path.lineWidth = width;
    canvas.stroke(path, view.borderColor());
}

} // namespace

void renderContent(View& view, Canvas& canvas)
{
    const Rect& bounds = view.bounds();
    if (view.backgroundColor().alpha > 0)
        canvas.fill(boundsPath(view, bounds), view.backgroundColor());
    canvas.save();
    if (view.clipsToBounds())
        canvas.clip(boundsPath(view, bounds));
    view.draw(canvas, bounds);
    view.clearNeedsDisplay();
    for (View* child : view.subviewsInDrawingOrder())
        render(*child, canvas);
    view.drawAboveSubviews(canvas, bounds);
    canvas.restore();
    drawBorder(view, canvas);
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

Image snapshotScreen()
{
    Screen& screen = Screen::main();
    Canvas canvas(screen.bounds().size, screen.scale());
    for (Window* window : Window::windows()) {
        window->layoutIfNeeded();
        render(*window, canvas);
    }
    return canvas.image();
}

bool writePNG(const Image& image, const std::string& path)
{
    const auto bytes = image.encodePNG();
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace kit
