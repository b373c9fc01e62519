/*
 * Counts live, unended InFlight objects in one process-wide atomic; end() takes each object off
 * once.
 */
#include "kit/foundation/InFlight.h"

#include <atomic>

namespace kit {
namespace {

std::atomic<std::size_t> underWay{0};

} // namespace

InFlight::InFlight()
{
    ++underWay;
}

void InFlight::end()
{
    if (ended_)
        return;
    ended_ = true;
    --underWay;
}

std::size_t InFlight::count()
{
    return underWay.load();
}

} // namespace kit
