// A push message while the app runs: its payload goes to the push library and the message list.
#include "app/AppDelegate.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/services/Push.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static AppDelegate* delegate = [] {
        kit::PushService::setCurrent(std::make_shared<kit::LocalPushService>());
        return new AppDelegate;
    }();
    kit::Value payload = kit::Value::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    // The platform hands over a dictionary, whatever the sender wrote in it.
    if (payload.is_discarded() || !payload.is_object())
        return 0;
    delegate->didReceiveRemoteNotification(payload);
    kit::RunLoop::main().runUntilIdle();
    return 0;
}
