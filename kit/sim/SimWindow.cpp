/*
 * Opens a desktop window that shows the phone's screen and feeds it the mouse, the wheel and the
 * keys. The SDL functions are looked up at run time into a table of pointers, which every call
 * goes through. runWindow creates the window, then a renderer, then a streaming texture the size
 * of the phone's pixels. Each pass drains the pending events and runs the app's loop after each
 * one, then gives the loop one frame of time. It redraws only when something changed, something is
 * marked, or a quarter second has passed. Sdl owns the SDL objects and, on any return after
 * SDL_Init, tears them down and quits SDL.
 */
#include "kit/sim/SimWindow.h"

#include "kit/foundation/RunLoop.h"
#include "kit/graphics/TextWarmUp.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/sim/WindowFit.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Finger.h"
#include "kit/ui/Pasteboard.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/lists/ScrollView.h"
#include "kit/ui/Window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <iostream>

namespace kit::sim {
namespace {

// SDL, and the desktop libraries it brings (X11, Wayland, sound), are loaded when a window opens:
// a headless run maps none of them.
#define TILLORA_SDL_CALLS(X) \
    X(SDL_Init) \
    X(SDL_Quit) \
    X(SDL_GetError) \
    X(SDL_SetHint) \
    X(SDL_CreateWindow) \
    X(SDL_DestroyWindow) \
    X(SDL_GetWindowSize) \
    X(SDL_CreateRenderer) \
    X(SDL_DestroyRenderer) \
    X(SDL_GetRendererOutputSize) \
    X(SDL_RenderClear) \
    X(SDL_RenderCopy) \
    X(SDL_RenderPresent) \
    X(SDL_CreateTexture) \
    X(SDL_DestroyTexture) \
    X(SDL_UpdateTexture) \
    X(SDL_PollEvent) \
    X(SDL_GetMouseState) \
    X(SDL_StartTextInput) \
    X(SDL_GetClipboardText) \
    X(SDL_SetClipboardText) \
    X(SDL_free) \
    X(SDL_GetDisplayUsableBounds)

// Holds one pointer per listed function, each typed from the SDL header's own declaration through
// decltype, and null until loadSdl fills it.
struct SdlCalls {
#define TILLORA_SDL_MEMBER(name) decltype(&::name) name = nullptr;
    TILLORA_SDL_CALLS(TILLORA_SDL_MEMBER)
#undef TILLORA_SDL_MEMBER
};

// Null, with why in `error`, when the library or one of its calls is missing.
const SdlCalls* loadSdl(std::string& error)
{
    // RTLD_NOW resolves every symbol at once. The handle is never closed, because the pointers in
    // calls point into the library.
    void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        error = dlerror();
        return nullptr;
    }
    // Static, so the returned pointer outlives the call. A lookup that fails part way leaves the
    // earlier members set, but null is returned.
    static SdlCalls calls;
#define TILLORA_SDL_FIND(name) \
    if (!(calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(library, #name)))) { \
        error = dlerror(); \
        return nullptr; \
    }
    // Expands to one lookup per listed name, and the first one missing returns with dlerror's
    // text.
    TILLORA_SDL_CALLS(TILLORA_SDL_FIND)
#undef TILLORA_SDL_FIND
    return &calls;
}

// Set once by runWindow and never reset. A failed load leaves it null, so a later runWindow tries
// again.
const SdlCalls* loaded = nullptr;

// Only after runWindow has loaded the calls.
const SdlCalls& sdlLibrary()
{
    // Not checked for null; callers must come after a successful load.
    return *loaded;
}

constexpr double frame = 1.0 / 60;
// Changes nothing marks (a colour set by a late answer) show within this long.
constexpr double refreshInterval = 0.25;
// A wheel step of preciseY 1.0 moves the content 40 points, and fractional steps from touchpads
// move it in proportion.
constexpr double wheelStep = 40; // points per notch

// Declared only after SDL_Init has succeeded, so SDL_Quit runs exactly when SDL was started,
// including on the texture failure path.
struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~Sdl()
    {
        if (texture)
            sdlLibrary().SDL_DestroyTexture(texture);
        if (renderer)
            sdlLibrary().SDL_DestroyRenderer(renderer);
        if (window)
            sdlLibrary().SDL_DestroyWindow(window);
        // Reset before SDL_Quit because DesktopPasteboard reads and writes through SDL's clipboard
        // calls.
        Pasteboard::setGeneral(nullptr); // the desktop's clipboard goes with SDL
        sdlLibrary().SDL_Quit();
    }
};

// Walks the whole subview tree on each pass of the window loop and stops at the first view that
// needs display or layout.
bool marked(const View& view)
{
    if (view.needsDisplay() || view.needsLayout())
        return true;
    return std::any_of(view.subviews().begin(), view.subviews().end(), [](auto& v) { return marked(*v); });
}

bool somethingMarked()
{
    const auto windows = Window::windows();
    // Hidden windows are skipped, so changes behind them never force a redraw.
    return !runningAnimations().empty() ||
        std::any_of(windows.begin(), windows.end(), [](Window* w) { return !w->isHidden() && marked(*w); });
}

// The wheel moves the content of the scroll view under the pointer, within its content.
void scroll(Point at, double notches)
{
    Window* window = windowAt(at);
    if (!window)
        return;
    // Starts from the deepest view under the pointer and climbs to the nearest scroll view, itself
    // included. static_cast keeps null when none is found.
    auto hit = window->hitTest(inWindow(*window, at));
    View* view = hit.get();
    while (view && !dynamic_cast<ScrollView*>(view))
        view = view->superview();
    auto* scrollView = static_cast<ScrollView*>(view);
    if (!scrollView)
        return;
    const EdgeInsets inset = scrollView->contentInset();
    const double top = -inset.top;
    // Example: content 1000 high, bounds 600, insets 64 top and 0 bottom give a range of -64 to
    // 400. Content shorter than the bounds pins the offset at the top.
    const double bottom =
        std::max(top, scrollView->contentSize().height + inset.bottom - scrollView->bounds().size.height);
    Point offset = scrollView->contentOffset();
    // A positive step lowers the offset: from 100, one step gives 60, showing content higher up.
    offset.y = std::clamp(offset.y - notches * wheelStep, top, bottom);
    scrollView->setContentOffset(offset);
}

// The desktop's clipboard, so that text copied in the phone can be pasted on the desktop and back.
class DesktopPasteboard : public Pasteboard {
public:
    std::string string() const override
    {
        char* text = sdlLibrary().SDL_GetClipboardText();
        // SDL's buffer is copied before being freed, and a null answer reads as empty.
        std::string copy = text ? text : "";
        sdlLibrary().SDL_free(text);
        return copy;
    }
    void setString(const std::string& text) override { sdlLibrary().SDL_SetClipboardText(text.c_str()); }
};

// The display's usable area, less room for the window's title bar.
Size usableArea()
{
    constexpr int titleBar = 40;
    // The fallback size remains only where the call leaves the rect unfilled. The height is kept
    // at 1 or more.
    SDL_Rect usable{0, 0, 1280, 1024};
    sdlLibrary().SDL_GetDisplayUsableBounds(0, &usable);
    return {double(usable.w), double(std::max(1, usable.h - titleBar))};
}

SDL_Rect toSdl(const Rect& r)
{
    // Each field is rounded on its own, so 10.5 becomes 11.
    return {int(std::lround(r.origin.x)), int(std::lround(r.origin.y)), int(std::lround(r.size.width)),
        int(std::lround(r.size.height))};
}

} // namespace

Image drawFrame()
{
    // Pending layout is applied first, so the snapshot shows the current state rather than the
    // last laid-out one.
    for (Window* window : Window::windows())
        window->layoutIfNeeded();
    return snapshotScreen();
}

int runWindow(double scale)
{
    std::string error;
    // The library is loaded on the first window only.
    if (!loaded)
        loaded = loadSdl(error);
    if (!loaded) {
        std::cerr << "tillora: no window: " << error << "\n";
        return 1;
    }
    if (sdlLibrary().SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "tillora: no window: " << sdlLibrary().SDL_GetError() << "\n";
        return 1;
    }
    Sdl sdl;
    Pasteboard::setGeneral(std::make_shared<DesktopPasteboard>());
    const Screen& screen = Screen::main();
    const Size points = screen.bounds().size;
    // Pixels are points times the screen's scale, truncated: 375 by 667 points at scale 2 give 750
    // by 1334 pixels.
    const int width = int(points.width * screen.scale()), height = int(points.height * screen.scale());
    const Size phone{double(width), double(height)};
    const Size window = fittedWindowSize(phone, usableArea(), scale);
    const std::string title = "Tillora — " + screen.deviceName();
    sdl.window = sdlLibrary().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        int(window.width), int(window.height), SDL_WINDOW_RESIZABLE);
    if (sdl.window)
        sdl.renderer = sdlLibrary().SDL_CreateRenderer(sdl.window, -1, 0);
    // Set before the texture is created, because SDL reads this hint when a texture is made.
    sdlLibrary().SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear"); // a phone drawn smaller stays legible
    // The texture matches the phone's pixels exactly. Each redraw streams a full frame into it,
    // and the renderer scales it to the letterboxed rectangle.
    if (sdl.renderer)
        sdl.texture = sdlLibrary().SDL_CreateTexture(
            sdl.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    // A failed window or renderer skips the later steps, so all three failures end here with SDL's
    // last error.
    if (!sdl.texture) {
        std::cerr << "tillora: no window: " << sdlLibrary().SDL_GetError() << "\n";
        return 1;
    }
    // Needed for SDL_TEXTINPUT events, which carry typed characters, including composed ones.
    sdlLibrary().SDL_StartTextInput();

    RunLoop& loop = RunLoop::main();
    Finger finger;
    // The mouse in points, through the picture's place in the window, whatever size it has.
    auto pointAt = [&](int x, int y) {
        int w = 0, h = 0;
        sdlLibrary().SDL_GetWindowSize(sdl.window, &w, &h);
        const Rect shown = letterbox({double(std::max(w, 1)), double(std::max(h, 1))}, phone);
        return Point{(x - shown.origin.x) * points.width / shown.size.width,
            (y - shown.origin.y) * points.height / shown.size.height};
    };
    // Negative until the first frame is drawn, which is how text warm-up knows to run once.
    double lastDrawn = -1;
    for (bool running = true; running;) {
        bool changed = false;
        for (SDL_Event event; sdlLibrary().SDL_PollEvent(&event);) {
            changed = true; // a resize too: the picture is drawn again at the new size
            switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    // Lifts any finger still down before a new one goes down, so two presses never
                    // overlap.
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
                sdlLibrary().SDL_GetMouseState(&x, &y);
                scroll(pointAt(x, y), event.wheel.preciseY);
                break;
            }
            case SDL_TEXTINPUT:
                Keyboard::shared().type(event.text.text);
                break;
            // Backspace and return produce no text input, so they are taken from key presses
            // instead.
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_BACKSPACE)
                    Keyboard::shared().deleteBackward();
                else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                    Keyboard::shared().pressReturn();
                break;
            default:
                break;
            }
            // Runs the loop after each event, so its effects settle before the next event is
            // handled.
            loop.runUntilIdle();
        }
        // A condition that never holds makes this give the loop one frame's time. Timers and
        // animations advance, and the window loop runs at about 60 passes a second.
        loop.runUntil([] { return false; }, frame);
        const double now = loop.now();
        // The quarter-second refresh catches changes that mark no view.
        if (changed || somethingMarked() || now - lastDrawn >= refreshInterval) {
            const Image picture = drawFrame();
            // The row pitch is pixelWidth × 4 bytes, for RGBA with one byte per channel.
            sdlLibrary().SDL_UpdateTexture(sdl.texture, nullptr, picture.rgba().data(), picture.pixelWidth() * 4);
            int w = 0, h = 0;
            // Uses the renderer's output size, which can differ from the window size on dense
            // displays, so the picture fills the real pixels.
            sdlLibrary().SDL_GetRendererOutputSize(sdl.renderer, &w, &h);
            const SDL_Rect shown = toSdl(letterbox({double(std::max(w, 1)), double(std::max(h, 1))}, phone));
            // Clearing first blanks the bars around the letterboxed picture.
            sdlLibrary().SDL_RenderClear(sdl.renderer);
            sdlLibrary().SDL_RenderCopy(sdl.renderer, sdl.texture, nullptr, &shown);
            sdlLibrary().SDL_RenderPresent(sdl.renderer);
            // Once the first frame is up, the rest of text's set-up, before any screen needs it.
            if (lastDrawn < 0)
                warmUpText();
            lastDrawn = now;
        }
    }
    // Reached after the window closes. Sdl's destructor then frees the SDL objects and quits SDL.
    return 0;
}

} // namespace kit::sim
