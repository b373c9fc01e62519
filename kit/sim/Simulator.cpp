/*
 * Reads the simulator's command line, selects the device, starts the app through launch, then
 * either opens the desktop window or runs headless. A headless run can report the CPU time to the
 * first frame, then runs the loop for the requested seconds, plays a script, and writes a
 * screenshot, in that order. The exit status is 2 for a bad command line or device, 1 for a failed
 * read, script or write, and 0 otherwise.
 */
#include "kit/sim/Simulator.h"

#include "kit/foundation/RunLoop.h"
#include "kit/sim/ScriptPlayer.h"
#include "kit/sim/SimWindow.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace kit::sim {

// Flags take no value; every other option takes the next argument, and a repeated option
// overwrites the earlier one.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (bool* flag = name == "--headless" ? &options.headless
                : name == "--first-frame"     ? &options.firstFrame
                                              : nullptr) {
            *flag = true;
            continue;
        }
        std::string* text = name == "--device" ? &options.device
            : name == "--script"               ? &options.script
            : name == "--screenshot"           ? &options.screenshot
                                               : nullptr;
        double* number = name == "--seconds" ? &options.seconds : name == "--scale" ? &options.scale : nullptr;
        if (!text && !number) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        // A missing or empty value is refused. Example: "--device" as the last argument gives
        // "--device needs a value".
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        if (text) {
            *text = value;
            continue;
        }
        // strtod must use the whole value: "1.5x" leaves end on "x" and is refused, and "inf" or
        // "nan" fail isfinite.
        char* end = nullptr;
        *number = std::strtod(value.c_str(), &end);
        // Seconds may be none; a window needs some size.
        if (*end || !std::isfinite(*number) || *number < 0 || (number == &options.scale && *number == 0)) {
            error = name +
                (number == &options.seconds ? " needs a number of seconds, not " : " needs a number above 0, not ") +
                value;
            return std::nullopt;
        }
    }
    return options;
}

namespace {

// Where the picture of the moment a script stopped goes: next to the requested screenshot.
std::string stoppedPicturePath(const std::string& screenshot)
{
    // Without a screenshot path, the picture goes to the working directory. Example:
    // "out/home.png" gives "out/home-stopped.png".
    if (screenshot.empty())
        return "stopped.png";
    std::filesystem::path path(screenshot);
    return (path.parent_path() / (path.stem().string() + "-stopped.png")).string();
}

bool writeScreen(const std::string& path)
{
    // Lays out every window first, so the file shows pending layout.
    for (Window* window : Window::windows())
        window->layoutIfNeeded();
    return writeScreenPNG(path);
}

// The CPU time the process has used so far, all its threads, in milliseconds.
double cpuMilliseconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    // Example: 1 s and 500000000 ns give 1500 ms. The clock counts every thread of the process.
    return double(used.tv_sec) * 1000 + double(used.tv_nsec) / 1e6;
}

int runHeadless(const Options& options)
{
    RunLoop& loop = RunLoop::main();
    // Measured before any other work, so the figure covers launch up to the first drawn frame.
    if (options.firstFrame) {
        loop.runUntilIdle();
        drawFrame();
        std::cout << "first frame: " << cpuMilliseconds() << " ms of CPU" << std::endl;
    }
    // A condition that never holds makes this run for the whole of options.seconds before the
    // script.
    loop.runUntil([] { return false; }, options.seconds);
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::cerr << "tillora: cannot read " << options.script << "\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        const Script script = parseScript(text.str());
        if (!script.error.empty()) {
            std::cerr << "tillora: " << options.script << ", " << script.error << "\n";
            return 1;
        }
        // Waits can also take real time, so requests answered on other threads can come back
        // during waitfor and sleep.
        if (const std::string why = play(script, Waiting::AlsoRealTime); !why.empty()) {
            std::cerr << "tillora: " << options.script << ", " << why << "\n";
            const std::string stopped = stoppedPicturePath(options.screenshot);
            // The stopped picture is reported either way, and the run still fails without writing
            // the requested screenshot.
            std::cerr << "tillora: " << (writeScreen(stopped) ? "the screen when it stopped: " : "cannot write ")
                      << stopped << "\n";
            return 1;
        }
    }
    if (!options.screenshot.empty()) {
        if (!writeScreen(options.screenshot)) {
            std::cerr << "tillora: cannot write " << options.screenshot << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace

int runSimulator(int argc, char** argv, const std::function<void()>& launch)
{
    std::string error;
    // Skips the program's name. With argc 0 the range is empty rather than starting past the end.
    const auto options = parseOptions({argv + std::min(argc, 1), argv + argc}, error);
    if (!options) {
        std::cerr << "tillora: " << error << "\n"
                  << "usage: tillora [--device iphone4|iphone5|iphone6|iphone6plus] "
                     "[--scale S] [--headless [--first-frame] [--seconds N] [--script FILE] [--screenshot FILE.png]]\n";
        return 2;
    }
    // The device is selected before launch, so the app starts on the chosen screen.
    if (!options->device.empty() && !Screen::main().selectDevice(options->device)) {
        std::cerr << "tillora: unknown device " << options->device << "\n";
        return 2;
    }
    launch();
    return options->headless ? runHeadless(*options) : runWindow(options->scale);
}

} // namespace kit::sim
