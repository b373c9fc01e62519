#include "kit/sim/SimWindow.h"

#include "kit/foundation/RunLoop.h"
#include "kit/sim/Typing.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Finger.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Window.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>

namespace kit::sim {
namespace {

constexpr double frame = 1.0 / 60;
// Changes nothing marks (a colour set by a late answer) show within this long.
constexpr double refreshInterval = 0.25;
constexpr double wheelStep = 40; // points per notch

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~Sdl()
    {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

bool marked(const View& view)
{
    if (view.needsDisplay() || view.needsLayout())
        return true;
    return std::any_of(view.subviews().begin(), view.subviews().end(), [](auto& v) { return marked(*v); });
}

bool somethingMarked()
{
    const auto windows = Window::windows();
    return !runningAnimations().empty() ||
        std::any_of(windows.begin(), windows.end(), [](Window* w) { return !w->isHidden() && marked(*w); });
}

// The wheel moves the content of the scroll view under the pointer, within its content.
void scroll(Point at, double notches)
{
    Window* window = windowAt(at);
    if (!window)
        return;
    auto hit = window->hitTest(inWindow(*window, at));
    View* view = hit.get();
    while (view && !dynamic_cast<ScrollView*>(view))
        view = view->superview();
    auto* scrollView = static_cast<ScrollView*>(view);
    if (!scrollView)
        return;
    const EdgeInsets inset = scrollView->contentInset();
    const double top = -inset.top;
    const double bottom =
        std::max(top, scrollView->contentSize().height + inset.bottom - scrollView->bounds().size.height);
    Point offset = scrollView->contentOffset();
    offset.y = std::clamp(offset.y - notches * wheelStep, top, bottom);
    scrollView->setContentOffset(offset);
}

} // namespace

int runWindow()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "tillora: no window: " << SDL_GetError() << "\n";
        return 1;
    }
    Sdl sdl;
    const Screen& screen = Screen::main();
    const Size points = screen.bounds().size;
    const int width = int(points.width * screen.scale()), height = int(points.height * screen.scale());
    sdl.window = SDL_CreateWindow("Tillora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (sdl.window)
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, 0);
    if (sdl.renderer)
        sdl.texture =
            SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!sdl.texture) {
        std::cerr << "tillora: no window: " << SDL_GetError() << "\n";
        return 1;
    }
    SDL_StartTextInput();

    RunLoop& loop = RunLoop::main();
    Finger finger;
    // The mouse in points, whatever size the window has been given.
    auto pointAt = [&](int x, int y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl.window, &w, &h);
        return Point{x * points.width / std::max(w, 1), y * points.height / std::max(h, 1)};
    };
    double lastDrawn = -1;
    for (bool running = true; running;) {
        bool changed = false;
        for (SDL_Event event; SDL_PollEvent(&event);) {
            changed = true;
            switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    finger.up();
                    finger = Finger::onScreen(pointAt(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (finger.isDown())
                    finger.moveTo(inWindow(*finger.window(), pointAt(event.motion.x, event.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    finger.up();
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                scroll(pointAt(x, y), event.wheel.preciseY);
                break;
            }
            case SDL_TEXTINPUT:
                typeText(event.text.text);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_BACKSPACE)
                    deleteBackward();
                else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                    typeText("\n");
                break;
            default:
                break;
            }
            loop.runUntilIdle();
        }
        loop.runUntil([] { return false; }, frame);
        const double now = loop.now();
        if (changed || somethingMarked() || now - lastDrawn >= refreshInterval) {
            for (Window* window : Window::windows())
                window->layoutIfNeeded();
            const Image picture = snapshotScreen();
            SDL_UpdateTexture(sdl.texture, nullptr, picture.rgba().data(), picture.pixelWidth() * 4);
            SDL_RenderClear(sdl.renderer);
            SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, nullptr);
            SDL_RenderPresent(sdl.renderer);
            lastDrawn = now;
        }
    }
    return 0;
}

} // namespace kit::sim
