#include "kit/sim/ScriptPlayer.h"

#include "kit/foundation/RunLoop.h"
#include "kit/sim/Finger.h"
#include "kit/sim/Typing.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controllers/NavigationBar.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Window.h"

#include <optional>

namespace kit::sim {
namespace {

constexpr double frame = 1.0 / 60;

RunLoop& loop() { return RunLoop::main(); }

bool shows(const View& view)
{
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() <= 0)
            return false;
    return true;
}

const View* findLabel(const View& view, const std::string& text)
{
    if (!shows(view))
        return nullptr;
    if (auto label = dynamic_cast<const Label*>(&view); label && label->text() == text)
        return label;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) // front-most first
        if (const View* found = findLabel(**it, text))
            return found;
    return nullptr;
}

// The centre of the front-most shown label with the text, in screen coordinates.
std::optional<Point> centreOfText(const std::string& text)
{
    auto windows = Window::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (const View* label = findLabel(**it, text)) {
            const Rect inWindow = label->convertRect(label->bounds(), nullptr);
            const Point origin = (*it)->frame().origin;
            return Point{inWindow.center().x + origin.x, inWindow.center().y + origin.y};
        }
    return std::nullopt;
}

const NavigationBar* findBar(const View& view)
{
    if (!shows(view))
        return nullptr;
    if (auto bar = dynamic_cast<const NavigationBar*>(&view))
        return bar;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (const NavigationBar* found = findBar(**it))
            return found;
    return nullptr;
}

// The centre of the way back (the first left item) of the front-most shown navigation bar.
std::optional<Point> centreOfWayBack()
{
    auto windows = Window::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const NavigationBar* bar = findBar(**it);
        if (!bar)
            continue;
        auto items = bar->leftItemViews();
        if (items.empty() || !shows(*items.front()))
            return std::nullopt;
        const Rect inWindow = items.front()->convertRect(items.front()->bounds(), nullptr);
        const Point origin = (*it)->frame().origin;
        return Point{inWindow.center().x + origin.x, inWindow.center().y + origin.y};
    }
    return std::nullopt;
}

void tap(Point at)
{
    Finger finger;
    finger.down(at);
    loop().runUntilIdle();
    finger.up();
    loop().runUntilIdle();
}

void swipe(Point from, Point to)
{
    constexpr int steps = 10;
    Finger finger;
    finger.down(from);
    loop().runUntilIdle();
    for (int i = 1; i <= steps; ++i) {
        loop().advance(frame);
        const double t = double(i) / steps;
        finger.move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        loop().runUntilIdle();
    }
    finger.up();
    loop().runUntilIdle();
}

// Empty when done.
std::string perform(const Step& step)
{
    const auto& n = step.numbers;
    switch (step.kind) {
    case StepKind::Tap:
        if (auto at = centreOfText(step.text)) {
            tap(*at);
            return {};
        }
        return "no shown text \"" + step.text + "\"";
    case StepKind::TapAt:
        tap({n[0], n[1]});
        return {};
    case StepKind::Swipe:
        swipe({n[0], n[1]}, {n[2], n[3]});
        return {};
    case StepKind::Wait:
        loop().advance(n[0]);
        return {};
    case StepKind::Screenshot:
        for (Window* window : Window::windows())
            window->layoutIfNeeded();
        return writePNG(snapshotScreen(), step.text) ? "" : "cannot write " + step.text;
    case StepKind::Type:
        return typeText(step.text) ? "" : "nothing takes typing";
    case StepKind::Back:
        if (auto at = centreOfWayBack()) {
            tap(*at);
            return {};
        }
        return "no way back shown";
    }
    return {};
}

} // namespace

std::string play(const Script& script)
{
    if (!loop().hasManualClock())
        loop().useManualClock(loop().now());
    loop().runUntilIdle();
    for (const Step& step : script.steps) {
        if (std::string why = perform(step); !why.empty())
            return "line " + std::to_string(step.line) + ": " + why;
        loop().runUntilIdle();
    }
    return {};
}

} // namespace kit::sim
