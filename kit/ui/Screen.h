#pragma once
// The phone's screen: its size in points and how many pixels make a point. The main screen is an
// iPhone 6 (375 x 667 at scale 2) unless TILLORA_DEVICE, read on first use, or selectDevice() names
// another: "iphone4" (320 x 480, 2), "iphone5" (320 x 568, 2), "iphone6", "iphone6plus" (414 x 736, 3).
#include "kit/graphics/Geometry.h"

#include <string>
#include <string_view>

namespace kit {

class Screen {
public:
    static Screen& main();

    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    double scale() const { return scale_; }
    const std::string& deviceName() const { return deviceName_; }

    // False, and nothing changes, for a name that is not one of the four.
    bool selectDevice(std::string_view name);

private:
    Screen();
    std::string deviceName_;
    Size size_;
    double scale_ = 2;
};

} // namespace kit
