/*
 * Maps a layout priority to a solver strength by clamping it to 1…1000 and scaling it linearly
 * inside its band.
 */
#include "kit/layout/Strength.h"

#include <algorithm>

namespace kit::layout::strength {

namespace {

double inBand(double priority, double low, double high, double base)
{
    // For example, priority 500 in 250…750 gives medium × (1 + 250/500) = 1500.
    return base * (1 + (priority - low) / (high - low));
}

} // namespace

double fromPriority(double priority)
{
    priority = std::clamp(priority, 1.0, 1000.0);
    if (priority >= 1000)
        return required;
    if (priority >= 750)
        return inBand(priority, 750, 1000, strong);
    if (priority >= 250)
        return inBand(priority, 250, 750, medium);
    return inBand(priority, 1, 250, weak);
}

} // namespace kit::layout::strength
