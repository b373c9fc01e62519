/*
 * Thin test wrappers over the main RunLoop. advance() first starts a manual clock at the loop's
 * present time, so a test needs no setup call before moving time.
 */
#include "kit/testing/Loop.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Rendering.h"

namespace kit::testing {

void runUntilIdle()
{
    RunLoop::main().runUntilIdle();
}

bool runUntil(const std::function<bool()>& done)
{
    return RunLoop::main().runUntil(done, guardSeconds());
}

double guardSeconds()
{
    return TILLORA_TEST_WAIT_SECONDS;
}

void advance(double seconds)
{
    auto& loop = RunLoop::main();
    if (!loop.hasManualClock())
        loop.useManualClock(loop.now());
    loop.advance(seconds);
}

bool snapshot(View& view, const std::string& path)
{
    return writePNG(kit::snapshot(view), path);
}

} // namespace kit::testing
