#pragma once
// The simulator's command line and its two ways of running the app:
//   --device iphone4|iphone5|iphone6|iphone6plus   the screen (before the app makes any window)
//   --headless             no window: the loop runs --seconds N of real time (default 2), then
//                          --script FILE plays, then --screenshot FILE.png takes the screen's picture
//   --first-frame          headless, first draws the screen once as a window shows it after launching
//                          and prints "first frame: C ms of CPU" on standard output (for timing)
// Without --headless a window shows the screen and the mouse, wheel and keys drive it:
//   --scale S              the window at S times the phone's pixels (default: as large as fits)
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kit::sim {

struct Options {
    bool headless = false;
    bool firstFrame = false;
    double seconds = 2;
    double scale = 0; // 0: fit the display
    std::string device;
    std::string script;
    std::string screenshot;
};

// None, with why in `error`, for an argument it does not understand.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error);

// Selects the device, calls launch (which shows the app's windows), then runs headless or in a
// window. The process's exit status: 0 when everything asked for was done.
int runSimulator(int argc, char** argv, const std::function<void()>& launch);

} // namespace kit::sim
