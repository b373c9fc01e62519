// An address opened into the app (another app, a web page, WeChat's call-back): the app takes any
// text, and opens a question or a user card only for a "tillor" link with a decimal id.
#include "app/AppDelegate.h"
#include "kit/foundation/RunLoop.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto* delegate = new AppDelegate;
    delegate->openURL(std::string(reinterpret_cast<const char*>(data), size));
    // The screen is pushed on a later turn.
    kit::RunLoop::main().runUntilIdle();
    return 0;
}
