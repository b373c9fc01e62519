/*
 * Tests the simulated device identifiers under the data home. The advertising identifier must be
 * an upper-case UUID that survives new instances and is replaced when its file is missing or
 * damaged. The remote notification service must answer registration on the main loop with a
 * lasting token or a failure, deliver payloads from dropped inbox files or direct calls, and leave
 * its files private to the owner. The notification tests share a fixture that puts the main loop
 * on a manual clock and clears device.json and the inbox, so each test starts from default
 * settings and time moves only when the test moves it.
 */
#include "kit/device/AdvertisingIdentifier.h"
#include "kit/device/RemoteNotifications.h"

#include "DeviceTestSupport.h"
#include "kit/device/JsonLines.h"
#include "tests/support/PrivateModes.h"

#include <gtest/gtest.h>

TEST(AdvertisingIdentifier, IsAnUpperCaseUUIDKeptAcrossLaunches)
{
    // Removing the file stands for a fresh device, so this first instance has to make and store a
    // new identifier.
    std::filesystem::remove(kit::dataHome() / kit::LocalAdvertisingIdentifier::file);
    std::string first = kit::LocalAdvertisingIdentifier().uuidString();
    EXPECT_TRUE(kit::isUpperCaseUUID(first)) << first;
    // In the 8-4-4-4-12 layout index 14 is the first character of the third group, where a random
    // (version 4) UUID carries the digit 4.
    EXPECT_EQ(first[14], '4') << "a random UUID";
    // A new temporary instance has nothing but the file to go on, so an equal value proves the
    // identifier was stored.
    EXPECT_EQ(kit::LocalAdvertisingIdentifier().uuidString(), first) << "a new instance is a new launch";

    std::filesystem::remove(kit::dataHome() / kit::LocalAdvertisingIdentifier::file);
    EXPECT_NE(kit::LocalAdvertisingIdentifier().uuidString(), first) << "a new device";
}

TEST(AdvertisingIdentifier, ADamagedFileIsReplaced)
{
    // Four damaged forms: empty, not a UUID, lower-case hex where upper case is required, and a
    // last group with eleven digits instead of twelve.
    for (const char* damaged :
        {"", "not a uuid", "0123abcd-0000-4000-8000-00000000000a", "0123ABCD-0000-4000-8000-00000000000"}) {
        writeFile(kit::dataHome() / kit::LocalAdvertisingIdentifier::file, damaged);
        std::string made = kit::LocalAdvertisingIdentifier().uuidString();
        EXPECT_TRUE(kit::isUpperCaseUUID(made)) << damaged;
        // A second instance seeing the same value shows the replacement was written back, not made
        // afresh on every read.
        EXPECT_EQ(kit::LocalAdvertisingIdentifier().uuidString(), made) << damaged;
    }
}

TEST(RemoteNotifications, TokenDescriptionGroupsFourBytes)
{
    // Six bytes: the first four form one group and the remaining two a shorter group, each byte as
    // two lower-case hex digits.
    EXPECT_EQ(kit::tokenDescription({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f}), "<0a1b2c3d 4e5f>");
    // Even an empty token keeps its angle brackets.
    EXPECT_EQ(kit::tokenDescription({}), "<>");
}

namespace {

class RemoteNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a manual clock, timers and posted work run only when the test advances the clock or
        // runs the loop.
        loop.useManualClock(1'000'000);
        // Without device.json the defaults apply, so registration succeeds unless a test writes a
        // failure setting.
        std::filesystem::remove(kit::dataHome() / "device.json");
        std::filesystem::remove_all(kit::LocalRemoteNotifications::inboxFolder());
    }

    std::vector<kit::Value> received;
    kit::RunLoop& loop = kit::RunLoop::main();
};

} // namespace

TEST_F(RemoteNotificationsTest, RegistrationAnswersTheSameTokenAtEveryLaunch)
{
    std::vector<kit::DeviceToken> tokens;
    // Each pass is one launch with a new instance, so a matching token across passes must come
    // from stored state.
    for (int launch = 0; launch < 2; ++launch) {
        kit::LocalRemoteNotifications notifications;
        notifications.setHandlers({.registered = [&](const kit::DeviceToken& token) { tokens.push_back(token); },
            .failed = [](const kit::Error& error) { ADD_FAILURE() << error.description; }});
        notifications.registerUserNotificationSettings(
            kit::NotificationTypeAlert | kit::NotificationTypeBadge | kit::NotificationTypeSound);
        EXPECT_EQ(notifications.enabledTypes(), 7u);
        notifications.registerForRemoteNotifications();
        // Before the loop runs, only the tokens of earlier launches have arrived: none on the
        // first pass, one on the second.
        EXPECT_TRUE(tokens.size() == static_cast<size_t>(launch)) << "the token comes on the main loop";
        loop.runUntilIdle();
    }
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].size(), 32u);
    EXPECT_EQ(tokens[0], tokens[1]);
}

TEST_F(RemoteNotificationsTest, RegistrationCanFail)
{
    writeDeviceJson({{"notifications", {{"fail", true}}}});
    kit::LocalRemoteNotifications notifications;
    std::optional<kit::Error> failure;
    notifications.setHandlers({.registered = [](const kit::DeviceToken&) { ADD_FAILURE() << "no token expected"; },
        .failed = [&](const kit::Error& error) { failure = error; }});
    // This single call both records the enabled types and starts registration, so its failure
    // still reaches the handler.
    notifications.registerForRemoteNotificationTypes(kit::NotificationTypeAlert);
    EXPECT_EQ(notifications.enabledTypes(), static_cast<unsigned>(kit::NotificationTypeAlert));
    loop.runUntilIdle();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->description.empty());
}

TEST_F(RemoteNotificationsTest, DroppedFilesAndDirectCallsReachTheAppsHandler)
{
    kit::LocalRemoteNotifications notifications(1.0);
    auto inbox = kit::LocalRemoteNotifications::inboxFolder();
    // 2.json is written before 1.json, so the receipt order below can only come from sorting by
    // name.
    writeFile(inbox / "2.json", R"({"mt": 1})");
    writeFile(inbox / "1.json", R"({"aps": {"alert": "新回答"}, "mt": 0})");
    // No handler is set yet, so the files stay in the inbox rather than being lost.
    loop.advance(2);
    EXPECT_TRUE(std::filesystem::exists(inbox / "1.json")) << "waits until the app can take it";

    notifications.setHandlers({.received = [&](const kit::Value& payload) { received.push_back(payload); }});
    // A malformed payload and a file without the .json extension, to check what is dropped and
    // what is ignored.
    writeFile(inbox / "3.json", "[not an object]");
    writeFile(inbox / "4.txt", R"({"mt": 9})");
    loop.advance(1);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0]["mt"], 0) << "in name order";
    EXPECT_EQ(received[1]["mt"], 1);
    EXPECT_FALSE(std::filesystem::exists(inbox / "1.json"));
    EXPECT_FALSE(std::filesystem::exists(inbox / "3.json")) << "a malformed one is dropped, not retried";
    EXPECT_TRUE(std::filesystem::exists(inbox / "4.txt")) << "only .json files are notifications";

    // A direct delivery is queued on the main loop like the inbox files, so it is not seen until
    // the loop runs.
    notifications.deliver({{"mt", 2}});
    EXPECT_EQ(received.size(), 2u) << "delivered on the main loop";
    loop.runUntilIdle();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2]["mt"], 2);
}

TEST_F(RemoteNotificationsTest, TheDevicesFilesAreTheOwnersAlone)
{
    // With an ordinary umask, private modes found afterwards must have been set by the code that
    // made the files.
    tillora::test::useUsualUmask();
    // Called only to make the advertising identifier file exist for the check below.
    kit::LocalAdvertisingIdentifier().uuidString();
    kit::LocalRemoteNotifications notifications;
    std::optional<kit::DeviceToken> token;
    notifications.setHandlers({.registered = [&](const kit::DeviceToken& made) { token = made; }});
    notifications.registerForRemoteNotifications();
    loop.runUntilIdle();
    ASSERT_TRUE(token);
    ASSERT_TRUE(kit::appendJsonLine("opened-urls.jsonl", {{"url", "tel:10086"}}));

    for (const char* file : {"device-token", "advertising-identifier", "opened-urls.jsonl"})
        EXPECT_TRUE(std::filesystem::exists(kit::dataHome() / file)) << file;
    EXPECT_TRUE(std::filesystem::is_directory(kit::LocalRemoteNotifications::inboxFolder()));
    // The helper lists what under the data home is not private; an empty list means every checked
    // file and folder is the owner's alone.
    EXPECT_EQ(tillora::test::notPrivate(kit::dataHome()), std::vector<std::string>{});
}
