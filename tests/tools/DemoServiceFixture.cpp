/*
 * Runs a demo service on a free local port for each test and reaches it two ways: through the
 * app's own networking, as the screens do, and through a plain HTTP client, as an outside caller
 * would. The constructor copies the demo phone's key and device files into the data folder, starts
 * the service, and points the app's base and object-store addresses at it. post spins the main run
 * loop until the app's request answers, and payload and error wrap it with an expectation of
 * success or failure. The journey fixtures build on this to drive screens by their visible text
 * under a manual clock.
 */
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Main/MainStoryboard.h"
#include "app/people/PeopleScreens.h"
#include "kit/testing/Finger.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/Find.h"
#include "tests/support/FakeService.h"

#include <httplib.h>

#include <cstdlib>
#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

demo::DemoOptions signedInOptions(bool signedIn)
{
    demo::DemoOptions options;
    options.signedIn = signedIn;
    return options;
}

// Every service asks for port 0, and tests reach it only through baseURL, never through a fixed
// port.
demo::DemoOptions onAnyPort(demo::DemoOptions options)
{
    options.port = 0;
    options.lightPasswordHashing = true;
    // A client here waits out a busy machine under the sanitizers; so does the service.
    options.readTimeoutSeconds = static_cast<int>(tillora::test::kExchangeGuardSeconds);
    return options;
}

} // namespace

// Turns the signed-in flag into options and passes them to the options constructor.
DemoServiceTest::DemoServiceTest(bool signedIn) : DemoServiceTest(signedInOptions(signedIn))
{
}

DemoServiceTest::DemoServiceTest(demo::DemoOptions options) : service(onAnyPort(std::move(options)))
{
    kit::RunLoop::main(); // the test's thread is the main thread
    // The phone `./run app` gives a data folder without its own: keys that sign its uploads with the
    // seed's pair and register WeChat and the share library, and WeChat and QQ accounts the seed knows.
    for (const char* name : {"keys.json", "device.json"})
        std::filesystem::copy_file(kit::sourceFolder() / "tools/demo-phone" / name, kit::dataHome() / name,
            std::filesystem::copy_options::overwrite_existing);
    // The service is started before the addresses are exported, and both the app's requests and
    // its uploads are pointed at its base URL.
    service.start();
    setenv("TILLORA_BASE_URL", service.baseURL().c_str(), 1);
    setenv("TILLORA_OSS_ENDPOINT", service.baseURL().c_str(), 1);
}

// Sends through the app's DDNetManager and spins the main loop until either callback fires. If the
// guard time runs out, the answer holds neither a payload nor an error, and the expectation fails.
DemoAnswer DemoServiceTest::post(const std::string& path, const kit::Value& parameters)
{
    DemoAnswer answer;
    bool done = false;
    auto request = DDNetManager::requestWithPath(
        path, parameters,
        [&](const kit::Value& payload) {
            answer.payload = payload;
            done = true;
        },
        [&](const kit::Error& error) {
            answer.error = error;
            done = true;
        });
    EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return done; }, tillora::test::kExchangeGuardSeconds))
        << path << " never answered";
    return answer;
}

kit::Value DemoServiceTest::payload(const std::string& path, const kit::Value& parameters)
{
    DemoAnswer answer = post(path, parameters);
    EXPECT_TRUE(answer.payload) << path << " failed: " << (answer.error ? answer.error->description : "");
    // On failure it returns an empty object, so callers can still index it after the failure is
    // recorded.
    return answer.payload.value_or(kit::Value::object());
}

kit::Error DemoServiceTest::error(const std::string& path, const kit::Value& parameters)
{
    DemoAnswer answer = post(path, parameters);
    EXPECT_TRUE(answer.error) << path << " succeeded: " << answer.payload.value_or(kit::Value()).dump();
    // On an unexpected success it returns a default-constructed Error, so the caller's own checks
    // still run.
    return answer.error.value_or(kit::Error{});
}

// Signs in through the app's networking only; unlike signInAs below, it does not tell
// DDUserManager.
void DemoServiceTest::signIn(const std::string& phone, const std::string& password)
{
    payload("/user/submit/login", {{"phone", phone}, {"pwd", password}});
}

// A plain client outside the app's networking, with read and write timeouts set to the guard so
// that a stalled exchange ends.
httplib::Client DemoServiceTest::outsideClient() const
{
    httplib::Client client(service.baseURL());
    const auto guard = static_cast<time_t>(tillora::test::kExchangeGuardSeconds);
    client.set_read_timeout(guard);
    client.set_write_timeout(guard);
    return client;
}

kit::Value DemoServiceTest::postFrom(const std::string& source, const std::string& path, const std::string& form)
{
    httplib::Client client = outsideClient();
    // Before connecting, each socket is bound to the given source address, so the service sees the
    // request come from it; a failed bind is recorded together with that address.
    client.set_socket_options([source](int socket) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &address.sin_addr);
        EXPECT_EQ(bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << source;
    });
    auto answer = client.Post(path, form, "application/x-www-form-urlencoded");
    return answer ? kit::Value::parse(answer->body, nullptr, false) : kit::Value();
}

// Fetches only addresses under this service's base URL, by their path; any other address, and any
// answer but 200, gives nullopt.
std::optional<std::string> DemoServiceTest::fetch(const std::string& address)
{
    const std::string base = service.baseURL();
    if (!address.starts_with(base))
        return std::nullopt;
    httplib::Client client = outsideClient();
    auto result = client.Get(address.substr(base.size()));
    if (!result || result->status != 200)
        return std::nullopt;
    return result->body;
}

bool JourneyTest::waitFor(const std::function<bool()>& done)
{
    // Each turn lets pending work run to idle before checking the condition, for up to the guard
    // time.
    return kit::RunLoop::main().runUntil(
        [&] {
            kit::testing::runUntilIdle();
            return done();
        },
        tillora::test::kExchangeGuardSeconds);
}

void JourneyTest::settle()
{
    // Moves the manual clock on by one, so transitions that have started can end.
    kit::testing::advance(1);
}

void JourneyTest::tapText(const std::string& text)
{
    auto view = kit::findTextOnScreen(text);
    ASSERT_NE(view, nullptr) << text;
    kit::testing::tap(*view);
    settle();
}

// Waits until the text appears, then looks it up again to tap it.
void JourneyTest::tapTextOnceShown(const std::string& text)
{
    ASSERT_TRUE(waitFor([&] { return kit::findTextOnScreen(text) != nullptr; })) << text;
    kit::testing::tap(*kit::findTextOnScreen(text));
    settle();
}

void JourneyTest::typeInto(const std::string& placeholder, const std::string& text)
{
    tapTextOnceShown(placeholder);
    kit::testing::typeText(text);
    kit::testing::runUntilIdle();
}

std::shared_ptr<DDUser> JourneyTest::user()
{
    return DDUserManager::sharedInstance().user();
}

// Signs in on the service, then hands the answered user to DDUserManager and fires its
// login-finished callback before the screens settle.
void JourneyTest::signInAs(const std::string& phone, const std::string& password)
{
    auto answer = payload("/user/submit/login", {{"phone", phone}, {"pwd", password}});
    auto& users = DDUserManager::sharedInstance();
    users.triggerUserKovWithUser(TLModel::modelOfClass<DDUser>(answer["userinfo"]));
    users.callLoginFinishBLock();
    settle();
}

AppJourneyTest::AppJourneyTest()
{
    registerMainStoryboard();
    registerPeopleScreens();
    kit::testing::advance(0); // the manual clock: transitions end when the test moves it
}

AppJourneyTest::~AppJourneyTest()
{
    // Clears the shared user so the next test does not start signed in.
    DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
}

void WindowJourneyTest::showOnWindow(const std::shared_ptr<kit::ViewController>& root)
{
    // Screens on a window run on the manual clock from a fixed start rather than from the wall
    // time.
    kit::RunLoop::main().useManualClock(1'700'000'000);
    kit::Keyboard::shared();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    kit::testing::runUntilIdle();
}

TabsJourneyTest::TabsJourneyTest()
{
    tabs->setViewControllers({stack});
    // The tab controller is also published as the global RootTabBarController before it is shown.
    RootTabBarController = tabs;
    showOnWindow(tabs);
}
