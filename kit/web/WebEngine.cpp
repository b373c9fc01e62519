#include "kit/web/WebEngine.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kit::web {
namespace {

// Switches of the engine, which reads them when it starts. They go into the environment as the
// program starts, before any thread that reads it runs (request workers, the pool): setting them
// when the first page opens would race those readers. A value already set is left as it is.
[[maybe_unused]] const bool engineSwitchesSet = [] {
    // Pages are drawn in software into offscreen windows: the engine's DMA-BUF path would only set
    // up graphics buffers here that are never shown (about 4 MB). Without it a page looks the same.
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    // Nor does GDK draw anything here with OpenGL, yet as the display opens it starts the GL driver to
    // choose its visuals (about 1 MB).
    setenv("GDK_GL", "disable", 0);
    // A launcher's start-up id, which GTK would take out of the environment as the first page opens.
    unsetenv("DESKTOP_STARTUP_ID");
    return true;
}();

// Only the program's own folder: never the current one, nor a path the environment can change.
std::filesystem::path modulePath()
{
    const std::filesystem::path folder = programFolder();
    return folder.empty() ? folder : folder / kEngineModule;
}

Engine* load()
{
    const std::filesystem::path path = modulePath();
    if (path.empty()) {
        log::error("web pages need the web engine, and the program's own folder cannot be read");
        return nullptr;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto* start = module ? reinterpret_cast<EngineEntry*>(dlsym(module, kEngineEntry)) : nullptr;
    if (!start) {
        log::error(std::string("web pages need the web engine beside the program: ") + dlerror());
        return nullptr;
    }
    Engine* started = start([](std::function<void()> task) { RunLoop::main().post(std::move(task)); });
    if (!started)
        log::error("web pages need a display and there is none: set DISPLAY, or run under xvfb-run");
    return started;
}

} // namespace

Engine* engine()
{
    // Loaded once and kept for the process: GTK cannot be started twice.
    static Engine* const loaded = load();
    return loaded;
}

} // namespace kit::web
