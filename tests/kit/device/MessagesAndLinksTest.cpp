/*
 * Tests the message composer and the URL opener, which both keep their work as JSON lines in files
 * under the data home. The composer appends each sent text with its time, recipients and body, and
 * reports failure when the "sms" setting forbids sending or the line cannot be written. The opener
 * records each valid address with its time and passes the parsed URL to a callback. The fixture
 * fixes the main loop clock and removes both files and device.json, so each test starts empty with
 * defaults and its time stamps follow from the clock.
 */
#include "kit/device/JsonLines.h"
#include "kit/device/MessageComposer.h"
#include "kit/device/URLOpener.h"

#include "DeviceTestSupport.h"
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

class MessagesAndLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The time fields expected below equal this clock value plus whatever the test advances.
        loop.useManualClock(1'700'000'000);
        std::filesystem::remove(kit::dataHome() / kit::LocalMessageComposer::outboxFile);
        std::filesystem::remove(kit::dataHome() / kit::LocalURLOpener::recordFile);
        std::filesystem::remove(kit::dataHome() / "device.json");
    }

    kit::RunLoop& loop = kit::RunLoop::main();
};

} // namespace

TEST_F(MessagesAndLinksTest, SentMessagesGoToTheOutboxOneLineEach)
{
    kit::LocalMessageComposer composer;
    EXPECT_TRUE(composer.canSendText());
    EXPECT_TRUE(composer.send({{"13800138000"}, "推荐你用Tillora,http://x/share?from=iosyaoqing,我的邀请码是A1."}));
    // The second message is stamped 60 seconds after the first.
    loop.advance(60);
    // The newline is escaped in JSON, so this body still fills one line of the outbox.
    EXPECT_TRUE(composer.send({{"139", "137"}, "two lines\nin one message"}));

    auto outbox = kit::readJsonLines(kit::LocalMessageComposer::outboxFile);
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox[0],
        (kit::Value{{"time", 1'700'000'000.0}, {"recipients", {"13800138000"}},
            {"body", "推荐你用Tillora,http://x/share?from=iosyaoqing,我的邀请码是A1."}}));
    EXPECT_EQ(outbox[1]["recipients"], (kit::Value{"139", "137"}));
    EXPECT_EQ(outbox[1]["body"], "two lines\nin one message");
    EXPECT_EQ(outbox[1]["time"], 1'700'000'060.0);
}

TEST_F(MessagesAndLinksTest, WithoutTheServiceOrAWritableOutboxSendingFails)
{
    writeDeviceJson({{"sms", {{"canSend", false}}}});
    kit::LocalMessageComposer composer;
    EXPECT_FALSE(composer.canSendText());
    EXPECT_FALSE(composer.send({{"1"}, "x"}));

    writeDeviceJson({{"sms", {{"canSend", true}}}});
    // A folder in the outbox file's place makes the append fail even though sending is allowed.
    std::filesystem::create_directory(kit::dataHome() / kit::LocalMessageComposer::outboxFile);
    EXPECT_FALSE(composer.send({{"1"}, "x"})) << "a message that could not be kept was not sent";
    std::filesystem::remove(kit::dataHome() / kit::LocalMessageComposer::outboxFile);
}

TEST_F(MessagesAndLinksTest, OpenedAddressesAreRecordedAndTold)
{
    kit::LocalURLOpener opener;
    std::vector<std::string> told;
    opener.setOnOpen([&](const kit::URL& url) { told.push_back(url.scheme()); });

    EXPECT_TRUE(opener.openURL("tel:4001234567"));
    EXPECT_TRUE(opener.openURL("app-settings:"));
    // The space makes this no valid address, so it is neither told nor recorded.
    EXPECT_FALSE(opener.openURL("tel:400 123")) << "no address";
    EXPECT_FALSE(opener.openURL(""));

    // The callback sees only the opened addresses, in order.
    EXPECT_EQ(told, (std::vector<std::string>{"tel", "app-settings"}));
    auto opened = kit::readJsonLines(kit::LocalURLOpener::recordFile);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], (kit::Value{{"time", 1'700'000'000.0}, {"url", "tel:4001234567"}}));
    EXPECT_EQ(opened[1]["url"], "app-settings:");
}
