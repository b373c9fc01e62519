// A message a web page sends over the bridge, as the engine hands it on: a text, a number or any
// JSON value. The page screen answers it and may open the share sheet; the shop closes only on its
// command. Input that is not JSON is the text a page sent.
#include "app/Library/DDNavigationController.h"
#include "app/discovery/DDShopController.h"
#include "app/discovery/DDWebViewController.h"
#include "app/people/Share/TLShareView.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Window.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// One phone for every input: the screens keep their web views, which are slow to make.
struct Phone {
    Phone()
    {
        kit::RunLoop::main().useManualClock(1'700'000'000);
        window->makeKeyAndVisible();
        window->setRootViewController(stack);
        stack->pushViewController(page, false);
        // Neither page is loaded: the screens get no address.
        kit::RunLoop::main().runUntilIdle();
    }

    // Lets the sheet and the pop animations end.
    static void settle() { kit::RunLoop::main().advance(1); }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<DDNavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::shared_ptr<DDWebViewController> page = DDWebViewController::initWithUrl("", "网页");
    std::shared_ptr<DDShopController> shop = DDShopController::initWithUrl("", "商城");
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static auto* phone = new Phone;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    kit::Value message = kit::Value::parse(bytes, nullptr, false);
    if (message.is_discarded())
        message = bytes;

    phone->page->handelJSBridgeWithData(message, [](const kit::Value&) {});
    Phone::settle();
    // A share sheet stays until the user closes it; the next input starts without.
    for (const auto& view : std::vector(phone->window->subviews()))
        if (std::dynamic_pointer_cast<TLShareView>(view))
            view->removeFromSuperview();

    phone->stack->pushViewController(phone->shop, false);
    phone->shop->handelJSBridgeWithData(message, [](const kit::Value&) {});
    Phone::settle();
    phone->stack->popToViewController(*phone->page, false);
    Phone::settle();
    return 0;
}
