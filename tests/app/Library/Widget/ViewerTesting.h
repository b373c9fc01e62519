#pragma once
// What the picture viewer tests share: a normal window of thumbnails to open the viewers from, real
// JPEG pictures served by the fake service, and a wait for the network on the real clock.
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/imagecache/ImageCache.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/Window.h"
#include "tests/kit/imagecache/Pictures.h"
#include "tests/support/FakeService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace viewer_testing {

inline constexpr kit::Pixel green{0, 200, 0, 255};

// A picture as the service sends it.
inline tillora::test::FakeAnswer jpegAnswer(int width, int height)
{
    return tillora::test::answer(kit::test::jpegOf(green, width, height), 200, "image/jpeg");
}

inline kit::ImagePtr picture(int width, int height)
{
    return std::make_shared<const kit::Image>(kit::test::solid(kit::test::blue, width, height));
}

// Until the condition holds; the exchange with the fake service takes real time.
inline bool waitFor(const std::function<bool()>& done)
{
    return kit::RunLoop::main().runUntil(done, tillora::test::kExchangeGuardSeconds);
}

// A shown window with a row of 60-point thumbnails, each showing a small picture, on the manual
// clock, over empty caches.
struct Thumbnails {
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::vector<std::shared_ptr<kit::ImageView>> views;

    explicit Thumbnails(int count)
    {
        kit::RunLoop::main().useManualClock(1'000'000);
        kit::ImageCache::shared().clearMemory();
        kit::ImageCache::shared().clearDisk();
        window->setBackgroundColor({1, 1, 1, 1});
        for (int i = 0; i < count; ++i) {
            auto view = std::make_shared<kit::ImageView>(kit::Rect{10 + 70.0 * (i % 5), 100 + 70.0 * (i / 5), 60, 60});
            view->setImage(picture(6, 6));
            view->setContentMode(kit::ContentMode::ScaleAspectFill);
            window->addSubview(view);
            views.push_back(view);
        }
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }
};

} // namespace viewer_testing
