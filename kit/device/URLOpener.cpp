/*
 * Holds the process-wide URL opener, a LocalURLOpener unless setCurrent replaces it, which records
 * each opened address as a JSON line and then tells its hook.
 */
#include "kit/device/URLOpener.h"

#include "kit/device/Current.h"
#include "kit/device/JsonLines.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

namespace kit {
namespace {

Current<URLOpener>& slot()
{
    static Current<URLOpener> current([] { return std::make_shared<LocalURLOpener>(); });
    return current;
}

} // namespace

std::shared_ptr<URLOpener> URLOpener::current()
{
    return slot().get();
}

void URLOpener::setCurrent(std::shared_ptr<URLOpener> opener)
{
    slot().set(std::move(opener));
}

bool LocalURLOpener::openURL(const std::string& address)
{
    auto url = URL::parse(address);
    if (!url)
        return false;
    // Only a parsed address is recorded, in its parsed form; the hook hears of it only after the
    // line was written.
    if (!appendJsonLine(recordFile, {{"time", RunLoop::main().now()}, {"url", url->string()}}))
        return false;
    if (onOpen_)
        onOpen_(*url);
    return true;
}

} // namespace kit
