#pragma once
// A headless phone for screen tests: the manual clock, the keyboard, one shown window, the
// simulated device's settings and photo library under this test's TILLORA_HOME; and, for screens that
// talk to the service, the same phone with the app's service faked on loopback.
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Image.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/controllers/ViewController.h"
#include "kit/ui/Window.h"
#include "tests/support/AppService.h"
#include "tests/support/FakeService.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop::main().useManualClock(1'700'000'000);
        kit::Keyboard::shared();
        window->makeKeyAndVisible();
    }

    void show(const std::shared_ptr<kit::ViewController>& root)
    {
        window->setRootViewController(root);
        kit::testing::runUntilIdle();
    }

    // Runs the loop until `done` (a failed check naming `what` past the exchange guard), then its
    // queued turns.
    static void waitFor(const std::function<bool()>& done, std::string_view what)
    {
        EXPECT_TRUE(kit::RunLoop::main().runUntil(done, tillora::test::kExchangeGuardSeconds)) << what;
        kit::testing::runUntilIdle();
    }

    // Waits until the status overlay shows the text, then clears it, so that a later wait sees a new
    // tip; its mark stays readable.
    static void waitForOverlay(const std::string& text)
    {
        auto& overlay = kit::StatusOverlay::shared();
        EXPECT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return overlay.isVisible() && overlay.text() == text; }, tillora::test::kExchangeGuardSeconds))
            << "waiting for " << text << ", showing " << overlay.text();
        overlay.dismiss();
        kit::testing::runUntilIdle();
    }

    // Lets every animation and queued turn finish.
    static void settle() { kit::testing::advance(1); }

    // The front-most shown view with the text, in any window.
    static std::shared_ptr<kit::View> findOnScreen(const std::string& text)
    {
        auto windows = kit::Window::windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (!(*it)->isHidden())
                if (auto found = kit::testing::findViewByText(**it, text))
                    return found;
        return nullptr;
    }

    static void writeDeviceJson(const kit::Value& settings)
    {
        std::ofstream(kit::dataHome() / "device.json", std::ios::binary) << settings.dump();
    }

    // A real PNG of one colour in the photo library.
    static void savePhoto(const std::string& name, int width, int height)
    {
        kit::Image image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, {40, 160, 60, 255});
        auto bytes = image.encodePNG();
        auto file = kit::LocalPhotoLibrary::folder() / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
};

// A screen test whose app talks to the fake service from the fixture's making on.
class ServiceScreenFixture : public ScreenFixture {
protected:
    // Runs the loop until the service has had `count` requests to the path.
    void waitForRequests(const std::string& path, std::size_t count)
    {
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return service.requests(path).size() >= count; }, tillora::test::kExchangeGuardSeconds))
            << path;
    }

    tillora::test::AppService service;
};
