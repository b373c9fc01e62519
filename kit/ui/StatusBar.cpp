/*
 * Draws a centred clock and a battery in the ink for the style of the screen that is actually
 * showing.
 */
#include "kit/ui/StatusBar.h"

#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Canvas.h"
#include "kit/graphics/TextBox.h"

#include <cmath>
#include <ctime>

namespace kit {

// First to the top of the presented chain, then through each child a container names for the
// style, until one names none.
StatusBarStyle statusBarStyleShown(ViewController& root)
{
    ViewController* shown = &root;
    while (auto presented = shown->presentedViewController())
        shown = presented.get();
    while (auto* child = shown->childViewControllerForStatusBarStyle())
        shown = child;
    return shown->preferredStatusBarStyle();
}

void drawStatusBar(Canvas& canvas, double width, StatusBarStyle style)
{
    const Color ink = style == StatusBarStyle::LightContent ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    // The run loop's time is treated as seconds since the epoch, floored and shown in local time
    // as HH:MM; 8 bytes fit those five characters and the terminator.
    const std::time_t now = static_cast<std::time_t>(std::floor(RunLoop::main().now()));
    std::tm local{};
    localtime_r(&now, &local);
    char clock[8];
    std::strftime(clock, sizeof clock, "%H:%M", &local);
    TextStyle text{Font{12, true}, ink, TextAlignment::Center, 1, LineBreakMode::Clip};
    canvas.drawText(clock, {0, 3, width, StatusBarHeight - 6}, text);

    // The battery: an outline with its tip, mostly full.
    const Rect body{width - 32, 6, 22, 9};
    canvas.stroke(body, ink, 1);
    canvas.fill({body.maxX() + 0.5, 8.5, 1.5, 4}, ink);
    canvas.fill(body.insetBy(2, 2), ink);
}

} // namespace kit
