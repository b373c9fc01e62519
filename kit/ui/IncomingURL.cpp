#include "kit/ui/IncomingURL.h"

#include "kit/foundation/MainThread.h"
#include "kit/foundation/SharedState.h"

namespace kit {
namespace {

IncomingURL::Handler& slot()
{
    static IncomingURL::Handler none;
    static IncomingURL::Handler& current = resetting(none);
    return current;
}

} // namespace

void IncomingURL::setHandler(Handler handler)
{
    KIT_ASSERT_MAIN();
    slot() = std::move(handler);
}

bool IncomingURL::hasHandler()
{
    return static_cast<bool>(slot());
}

bool IncomingURL::open(const std::string& address)
{
    KIT_ASSERT_MAIN();
    // A copy: the handler may replace itself while it runs.
    Handler current = slot();
    return current && current(address);
}

} // namespace kit
