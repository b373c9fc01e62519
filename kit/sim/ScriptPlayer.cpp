#include "kit/sim/ScriptPlayer.h"

#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/sim/Reach.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controllers/NavigationBar.h"
#include "kit/ui/Find.h"
#include "kit/ui/Finger.h"
#include "kit/ui/IncomingURL.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace kit::sim {
namespace {

// How often waitfor looks again.
constexpr double waitStep = 0.05;
// Longer than any long press asks for.
constexpr double pressSeconds = 1;

RunLoop& loop()
{
    return RunLoop::main();
}

// The centre of the part of the view that shows, on the screen. A window in front across its lower
// part (the keyboard over a text view) hides what it covers: a finger taps above it.
Point centreOnScreen(const View& view)
{
    const Window* own = view.window();
    const Point origin = own->frame().origin;
    Rect shown = visibleRect(view).offsetBy(origin.x, origin.y);
    const auto windows = Window::windows();
    for (auto front = std::find(windows.begin(), windows.end(), own); front != windows.end(); ++front) {
        const Rect cover = (*front)->frame();
        if (*front == own || (*front)->isHidden() || cover.minX() > shown.minX() || cover.maxX() < shown.maxX())
            continue;
        if (cover.minY() > shown.minY() && cover.minY() < shown.maxY())
            shown.size.height = cover.minY() - shown.minY();
    }
    return shown.center();
}

// The centre of the way back (the first left item) of the front-most shown navigation bar.
std::optional<Point> centreOfWayBack()
{
    auto windows = Window::windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto bars = findViews<NavigationBar>(**it);
        if (bars.empty())
            continue;
        auto items = bars.back()->leftItemViews();
        if (items.empty() || !isVisible(*items.front()))
            return std::nullopt;
        return centreOnScreen(*items.front());
    }
    return std::nullopt;
}

// A negative coordinate counts from the right or bottom edge, so that a script reaches what sits by
// those edges (bar buttons, the tab bar, a list scrolled to its end) on every phone; one marked as
// centred counts from the middle (the tab bar's middle button).
double onScreen(double coordinate, bool centred, double extent)
{
    return centred ? extent / 2 + coordinate : coordinate < 0 ? extent + coordinate : coordinate;
}

// The step's point that starts at its number `first`.
Point onScreen(const Step& step, std::size_t first)
{
    const Size screen = Screen::main().bounds().size;
    const auto centred = [&](std::size_t i) { return i < step.fromCentre.size() && step.fromCentre[i]; };
    return {onScreen(step.numbers[first], centred(first), screen.width),
        onScreen(step.numbers[first + 1], centred(first + 1), screen.height)};
}

// At a point on the screen, as a finger would.
void tapOnScreen(Point at)
{
    Finger finger = Finger::onScreen(at);
    loop().runUntilIdle();
    finger.up();
    loop().runUntilIdle();
}

// A finger held still on the point for as long as the clock takes to move on by `seconds`.
void pressOnScreen(Point at, double seconds)
{
    Finger finger = Finger::onScreen(at);
    loop().runUntilIdle();
    loop().advance(seconds);
    finger.up();
    loop().runUntilIdle();
}

void swipeOnScreen(Point from, Point to)
{
    if (Window* window = windowAt(from))
        swipe(*window, inWindow(*window, from), inWindow(*window, to));
}

std::string formatSeconds(double seconds)
{
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// Runs the loop until done() holds, at most `seconds` on the manual clock and, when waiting in real
// time too, as long again in real time for work from other threads (requests) to come back.
bool waitUntil(const std::function<bool()>& done, double seconds, Waiting waiting)
{
    for (double waited = 0; !done(); waited += waitStep) {
        if (waited >= seconds)
            return false;
        const double step = std::min(waitStep, seconds - waited);
        if (waiting == Waiting::AlsoRealTime && loop().runUntil(done, step))
            return true;
        loop().advance(step);
        loop().runUntilIdle();
    }
    return true;
}

// Until the text shows, found as `tap` finds it: a text out of sight in a scroll view is scrolled
// into sight. Paging through a list is slow, so it is tried once in a while, a plain look between.
bool waitForText(const std::string& text, double seconds, Waiting waiting)
{
    constexpr int looksPerReach = 20;
    int looks = 0;
    return waitUntil(
        [&] { return findTextOnScreen(text) != nullptr || (looks++ % looksPerReach == 0 && reachText(text)); }, seconds,
        waiting);
}

// Empty when done.
std::string perform(const Step& step, Waiting waiting)
{
    const auto& n = step.numbers;
    switch (step.kind) {
    case StepKind::Tap:
        if (auto view = reachText(step.text)) {
            tapOnScreen(centreOnScreen(*view));
            return {};
        }
        return "no shown text \"" + step.text + "\"";
    case StepKind::Press:
        if (auto view = reachText(step.text)) {
            pressOnScreen(centreOnScreen(*view), pressSeconds);
            return {};
        }
        return "no shown text \"" + step.text + "\"";
    case StepKind::WaitFor:
        if (waitForText(step.text, n[0], waiting))
            return {};
        return "\"" + step.text + "\" did not show within " + formatSeconds(n[0]) + " s";
    case StepKind::WaitForIdle:
        if (waitUntil([] { return InFlight::count() == 0; }, n[0], waiting))
            return {};
        return std::to_string(InFlight::count()) + " requests or pictures still under way after " +
            formatSeconds(n[0]) + " s";
    case StepKind::Sleep:
        waitUntil([] { return false; }, n[0], waiting);
        return {};
    case StepKind::TapAt:
        tapOnScreen(onScreen(step, 0));
        return {};
    case StepKind::Swipe:
        swipeOnScreen(onScreen(step, 0), onScreen(step, 2));
        return {};
    case StepKind::Wait:
        loop().advance(n[0]);
        return {};
    case StepKind::Screenshot:
        for (Window* window : Window::windows())
            window->layoutIfNeeded();
        return writeScreenPNG(step.text) ? "" : "cannot write " + step.text;
    case StepKind::Type:
        return Keyboard::shared().type(step.text) ? "" : "no field has the keyboard focus";
    case StepKind::Return:
        return Keyboard::shared().pressReturn() ? "" : "no field has the keyboard focus";
    case StepKind::Back:
        if (auto at = centreOfWayBack()) {
            tapOnScreen(*at);
            return {};
        }
        return "no way back shown";
    case StepKind::Open:
        if (!IncomingURL::hasHandler())
            return "the app opens no addresses";
        return IncomingURL::open(step.text) ? "" : "the app did not take " + step.text;
    }
    return {};
}

} // namespace

std::string play(const Script& script, Waiting waiting)
{
    if (!loop().hasManualClock())
        loop().useManualClock(loop().now());
    loop().runUntilIdle();
    for (const Step& step : script.steps) {
        if (std::string why = perform(step, waiting); !why.empty())
            return "line " + std::to_string(step.line) + " (" + step.source + "): " + why;
        loop().runUntilIdle();
    }
    return {};
}

} // namespace kit::sim
