/*
 * Builds the main screen from a fixed table of four device sizes and scales. It starts from the
 * default entry, then applies the TILLORA_DEVICE environment variable if it is set, keeping the
 * default when that name is unknown.
 */
#include "kit/ui/Screen.h"

#include "kit/foundation/SharedState.h"

#include <cstdlib>

namespace kit {
namespace {

struct Device {
    std::string_view name;
    Size size;
    double scale;
};

constexpr Device devices[] = {
    {"iphone4", {320, 480}, 2},
    {"iphone5", {320, 568}, 2},
    {"iphone6", {375, 667}, 2},
    {"iphone6plus", {414, 736}, 3},
};

} // namespace

Screen::Screen()
{
    selectDevice("iphone6");
    if (const char* name = std::getenv("TILLORA_DEVICE"))
        selectDevice(name);
}

Screen& Screen::main()
{
    // Made on first use, from the environment of the moment.
    static Remade<Screen> screen([] { return std::unique_ptr<Screen>(new Screen); });
    return screen.get();
}

// Exact-name linear search; on no match the fields keep their old values.
bool Screen::selectDevice(std::string_view name)
{
    for (const Device& d : devices) {
        if (d.name == name) {
            deviceName_ = d.name;
            size_ = d.size;
            scale_ = d.scale;
            return true;
        }
    }
    return false;
}

} // namespace kit
