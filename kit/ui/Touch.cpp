/*
 * Keeps a touch's current and previous window positions and converts them into any view's
 * coordinates through the touch's window.
 */
#include "kit/ui/Touch.h"

#include "kit/ui/View.h"

namespace kit {

Touch::Touch(Point locationInWindow, double timestamp, int tapCount)
    : location_(locationInWindow), previous_(locationInWindow), timestamp_(timestamp), tapCount_(tapCount)
{
}

Point Touch::location(const View* in) const
{
    return convert(location_, in);
}
Point Touch::previousLocation(const View* in) const
{
    return convert(previous_, in);
}

Point Touch::convert(Point p, const View* in) const
{
    if (!in)
        return p;
    auto window = window_.lock();
    return in->convertPointFrom(p, window ? window.get() : nullptr);
}

// The old location becomes the previous one, so previousLocation lags by exactly one move; a new
// touch starts with both equal.
void Touch::moveTo(Point locationInWindow, double timestamp)
{
    previous_ = location_;
    location_ = locationInWindow;
    timestamp_ = timestamp;
}

} // namespace kit
