#pragma once
// The demo service started in-process on a free port, driven by the app's own request layer.
#include "app/AppDelegate.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controllers/ViewController.h"
#include "kit/ui/Window.h"
#include "tools/demo-service/DemoService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class Client;
}

// What the seed's stand-in platforms issued: a WeChat code, and two QQ open ids with their tokens.
inline constexpr const char* kSeedWeChatCode = "wxcode-5f0d2b7e";
inline constexpr const char* kSeedQQOpenId = "QQ-OPENID-3A7E91";
inline constexpr const char* kSeedQQToken = "qqtoken-9b4c6d21";
inline constexpr const char* kSeedOtherQQOpenId = "QQ-OPENID-7D0F42";
inline constexpr const char* kSeedOtherQQToken = "qqtoken-1e8a5f73";

// The object store's key pair in the seed.
inline constexpr const char* kSeedObjectKeyId = "LTAIDEMO7F3K2Q9X";
inline constexpr const char* kSeedObjectKeySecret = "tillora-demo-secret-4c8e1a";

struct DemoAnswer {
    std::optional<kit::Value> payload;
    std::optional<kit::Error> error;
};

class DemoServiceTest : public ::testing::Test {
protected:
    DemoServiceTest() : DemoServiceTest(false) {}
    explicit DemoServiceTest(bool signedIn);
    // The service with these options, on a free port whatever the options say.
    explicit DemoServiceTest(demo::DemoOptions options);

    // Sends through DDNetManager and runs the main loop until the answer is in.
    DemoAnswer post(const std::string& path, const kit::Value& parameters = kit::Value::object());
    // The payload of a request that must succeed (a failed check otherwise).
    kit::Value payload(const std::string& path, const kit::Value& parameters = kit::Value::object());
    // The error of a request that must fail.
    kit::Error error(const std::string& path, const kit::Value& parameters = kit::Value::object());
    // Signs in with a seeded phone and password; the answer's cookie becomes the session.
    void signIn(const std::string& phone, const std::string& password);
    // A form POSTed outside the app from another address of this machine (127.0.0.x), as another
    // client would: the answer's envelope, a null value when none came.
    kit::Value postFrom(const std::string& source, const std::string& path, const std::string& form);
    // A GET of an address on the service: the body, or none for a status other than 200.
    std::optional<std::string> fetch(const std::string& address);
    // A client of the service outside the app that waits as long as the app's tests do: a large
    // body under the sanitizers on a busy machine takes longer than the library's 5 seconds.
    httplib::Client outsideClient() const;

    demo::DemoService service;
};

class SignedInDemoServiceTest : public DemoServiceTest {
protected:
    SignedInDemoServiceTest() : DemoServiceTest(true) {}
};

// A journey through the app's screens against the service, on the manual clock.
class JourneyTest : public DemoServiceTest {
protected:
    using DemoServiceTest::DemoServiceTest;

    // Runs the main loop (each ready turn before every look) until `done`, at most the exchange
    // guard's time.
    static bool waitFor(const std::function<bool()>& done);
    // Lets every animation end.
    static void settle();
    // Taps the front-most shown text (a failed check when none shows), then lets animations end.
    static void tapText(const std::string& text);
    // Waits until the text shows (a failed check when it does not), taps it, lets animations end.
    static void tapTextOnceShown(const std::string& text);
    // Taps the field (found by its placeholder once shown) and types as the keyboard does.
    static void typeInto(const std::string& placeholder, const std::string& text);
    static std::shared_ptr<DDUser> user();
    // What the phone sign-in does with the service's answer.
    void signInAs(const std::string& phone, const std::string& password);
};

// A journey through the launched app: the main storyboard and the people screens registered, the
// manual clock moved only by the test; signed out at the end.
class AppJourneyTest : public JourneyTest {
protected:
    AppJourneyTest();
    ~AppJourneyTest() override;

    std::shared_ptr<AppDelegate> app;
};

// A journey through screens the test opens itself, on a window of its own.
class WindowJourneyTest : public JourneyTest {
protected:
    using JourneyTest::JourneyTest;

    // The manual clock and the keyboard, then the window shows `root` in front.
    void showOnWindow(const std::shared_ptr<kit::ViewController>& root);

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
};

// The tabs with one navigation stack in front, as screens opened from the app's lists find them.
class TabsJourneyTest : public WindowJourneyTest {
protected:
    TabsJourneyTest();

    std::shared_ptr<kit::TabBarController> tabs = std::make_shared<kit::TabBarController>();
    std::shared_ptr<DDNavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
};
