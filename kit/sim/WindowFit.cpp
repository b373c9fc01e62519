#include "kit/sim/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace kit::sim {

Size fittedWindowSize(Size phone, Size usable, double scale)
{
    if (scale <= 0)
        scale = std::min({1.0, usable.width / phone.width, usable.height / phone.height});
    // Whole pixels, never past the limit; the epsilon keeps an exact fit from losing a pixel.
    const auto pixels = [scale](double length) { return std::max(1.0, std::floor(length * scale + 1e-9)); };
    return {pixels(phone.width), pixels(phone.height)};
}

Rect letterbox(Size window, Size phone)
{
    const double scale = std::min(window.width / phone.width, window.height / phone.height);
    const Size shown{phone.width * scale, phone.height * scale};
    return {{(window.width - shown.width) / 2, (window.height - shown.height) / 2}, shown};
}

} // namespace kit::sim
