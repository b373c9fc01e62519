/*
 * Answers whether the caller is on the main run loop's owner thread; offMainThread names the
 * offending function on stderr and aborts.
 */
#include "kit/foundation/MainThread.h"

#include "kit/foundation/RunLoop.h"

#include <cstdio>
#include <cstdlib>

namespace kit {

bool isMainThread()
{
    return RunLoop::main().isCurrentThread();
}

void offMainThread(const char* function)
{
    std::fprintf(stderr, "%s called off the main thread\n", function);
    std::abort();
}

} // namespace kit
