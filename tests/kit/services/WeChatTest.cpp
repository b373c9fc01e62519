/*
 * Tests how the local WeChat client turns an authorisation request into a response, and how
 * device.json settings steer it. The fixture clears device.json, registers an app id, and records
 * callback addresses instead of opening them. Per test, an authoriser answers on the person's
 * behalf. With API support, the answer becomes an "<appId>://oauth?code=…&state=…" address, opened
 * on the next main-loop turn. handleOpenURL then decodes that address back into a response for the
 * delegate it is given. Without support, the web page answers the request's own delegate directly.
 */
#include "kit/services/WeChat.h"

#include "../device/DeviceTestSupport.h"
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

struct Listener : kit::WeChatDelegate {
    std::vector<kit::WeChatAuthResponse> responses;
    void onAuthResponse(const kit::WeChatAuthResponse& response) override { responses.push_back(response); }
};

class WeChatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes leftover settings so each test starts from the defaults, which the first case
        // below shows as installed and supported.
        std::filesystem::remove(kit::dataHome() / "device.json");
        client.registerApp(appId);
        // Collects addresses so tests can check them and feed them back through handleOpenURL.
        client.setCallbackOpener([this](const std::string& address) { opened.push_back(address); });
    }
    void TearDown() override { std::filesystem::remove(kit::dataHome() / "device.json"); }

    // The person answers every request with `response`.
    void personAnswers(kit::WeChatAuthResponse response)
    {
        // Records each request's scope and route ("app" or "web"), then answers at once with the
        // fixed response.
        client.setAuthoriser([this, response](const kit::WeChatAuthRequest& request, bool viaWebPage,
                                 kit::LocalWeChatClient::Answer answer) {
            asked.push_back(request.scope + (viaWebPage ? " web" : " app"));
            answer(response);
        });
    }

    const std::string appId = "wx0a1b2c3d4e5f6a7b";
    kit::LocalWeChatClient client;
    std::shared_ptr<Listener> landing = std::make_shared<Listener>();
    std::vector<std::string> opened;
    std::vector<std::string> asked;
};

} // namespace

TEST_F(WeChatTest, InstalledAndSupportedFollowTheSettings)
{
    struct Case {
        kit::Value settings;
        bool installed, supported;
    };
    // An empty object gives installed and supported. "installed": false turns both off, even with
    // "apiSupported": true. "apiSupported": false alone keeps installed true.
    for (const auto& c :
        std::vector<Case>{{kit::Value::object(), true, true}, {{{"installed", false}}, false, false},
            {{{"installed", false}, {"apiSupported", true}}, false, false}, {{{"apiSupported", false}}, true, false}}) {
        writeDeviceJson({{"wechat", c.settings}});
        EXPECT_EQ(client.isInstalled(), c.installed) << c.settings;
        EXPECT_EQ(client.isApiSupported(), c.supported) << c.settings;
    }
}

TEST_F(WeChatTest, ThroughTheAppTheAnswerComesBackAsACallbackAddress)
{
    personAnswers({kit::WeChatSuccess, "0a1B2c", {}});
    // The state holds '&', '=', a space and non-ASCII text, so it must be encoded into the address
    // and decoded back unchanged.
    EXPECT_TRUE(client.sendAuthRequest({"snsapi_userinfo", "login&1=2 三"}, landing));
    EXPECT_EQ(asked, (std::vector<std::string>{"snsapi_userinfo app"}));
    EXPECT_TRUE(opened.empty()) << "the address arrives on the main loop";
    kit::RunLoop::main().runUntilIdle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with(appId + "://oauth?code=0a1B2c&state=")) << opened[0];
    EXPECT_TRUE(landing->responses.empty()) << "only the application entry hands it on";

    Listener receiver;
    // The code and the original state are both recovered from the address.
    EXPECT_TRUE(client.handleOpenURL(opened[0], receiver));
    EXPECT_EQ(
        receiver.responses, (std::vector<kit::WeChatAuthResponse>{{kit::WeChatSuccess, "0a1B2c", "login&1=2 三"}}));
}

TEST_F(WeChatTest, CancelledOrRefusedAuthorisationsCarryNoCode)
{
    for (int errCode : {kit::WeChatErrorUserCancel, kit::WeChatErrorAuthDenied}) {
        // Replaces the authoriser on each pass; the response code "ignored" must not survive an
        // error answer.
        personAnswers({errCode, "ignored", {}});
        opened.clear();
        client.sendAuthRequest({"snsapi_userinfo", "s"}, landing);
        kit::RunLoop::main().runUntilIdle();
        ASSERT_EQ(opened.size(), 1u);
        Listener receiver;
        ASSERT_TRUE(client.handleOpenURL(opened[0], receiver));
        // The error code and state come back; the code is empty.
        EXPECT_EQ(receiver.responses, (std::vector<kit::WeChatAuthResponse>{{errCode, "", "s"}})) << opened[0];
    }
}

TEST_F(WeChatTest, WithoutSupportTheWebPageAnswersTheDelegate)
{
    // Turning API support off routes the request through the web page.
    writeDeviceJson({{"wechat", {{"apiSupported", false}}}});
    personAnswers({kit::WeChatSuccess, "c0de", {}});
    EXPECT_TRUE(client.sendAuthRequest({"snsapi_userinfo", ""}, landing));
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(asked, (std::vector<std::string>{"snsapi_userinfo web"}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(landing->responses, (std::vector<kit::WeChatAuthResponse>{{kit::WeChatSuccess, "c0de", ""}}));

    // Counts through a pointer, so the count stays readable after this delegate is destroyed.
    struct Counting : kit::WeChatDelegate {
        int* calls;
        explicit Counting(int* c) : calls(c) {}
        void onAuthResponse(const kit::WeChatAuthResponse&) override { ++*calls; }
    };
    int calls = 0;
    client.sendAuthRequest({"snsapi_userinfo", ""}, std::make_shared<Counting>(&calls)); // the screen closed at once
    kit::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 0) << "the request does not keep the screen alive";
}

TEST_F(WeChatTest, OnlyTheFirstAnswerCountsAndNothingBeforeRegistration)
{
    // Keeps the answer callback so it can be called twice after the request returns.
    kit::LocalWeChatClient::Answer kept;
    client.setAuthoriser(
        [&](const kit::WeChatAuthRequest&, bool, kit::LocalWeChatClient::Answer answer) { kept = answer; });
    client.sendAuthRequest({"snsapi_userinfo", ""}, landing);
    kept({kit::WeChatSuccess, "first", {}});
    kept({kit::WeChatSuccess, "second", {}});
    kit::RunLoop::main().runUntilIdle();
    // The second answer produced no second address.
    EXPECT_EQ(opened.size(), 1u);

    kit::LocalWeChatClient unregistered;
    // Without registerApp, the request is refused outright.
    EXPECT_FALSE(unregistered.sendAuthRequest({"snsapi_userinfo", ""}, landing));
}

TEST_F(WeChatTest, OtherAddressesAreNotTaken)
{
    Listener receiver;
    // These are another scheme, the right app with a "pay" path, another app id, and text that is
    // not an address.
    for (const std::string address :
        {"tillor://q?id=1", "wx0a1b2c3d4e5f6a7b://pay?code=1", "wxffffffffffffffff://oauth?code=1", "not an address"})
        EXPECT_FALSE(client.handleOpenURL(address, receiver)) << address;
    EXPECT_TRUE(client.handleOpenURL("WX0A1B2C3D4E5F6A7B://oauth?code=9&state=", receiver)) << "schemes ignore case";
    // Only the upper-case address reached the receiver.
    EXPECT_EQ(receiver.responses.size(), 1u);
}

TEST_F(WeChatTest, WithoutAnAuthoriserTheCodeIsTheOneIssuedToThePhonesAccount)
{
    // No authoriser is set here, so the code comes from the "code" setting.
    writeDeviceJson({{"wechat", {{"code", "wxcode-5f0d2b7e"}}}});
    EXPECT_TRUE(client.sendAuthRequest({"snsapi_userinfo", "s"}, landing));
    kit::RunLoop::main().runUntilIdle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with(appId + "://oauth?code=wxcode-5f0d2b7e&state=")) << opened[0];
}
