/*
 * Tests local push and analytics services that persist under kit::dataHome(): push state as one
 * JSON document and analytics events as JSON lines. The fixture sets the main loop on a manual
 * clock at 1,700,000,000 and deletes both files, so each test starts empty with exact times.
 * pushState reads the state back, and aliasAnswer turns the deferred alias callback into a plain
 * result by draining the main loop. The tests cover the required order of start, then device
 * token, then aliases, and what survives a relaunch. They also check event line shapes, console
 * logging, keys kept out of files and output, and file permissions.
 */
#include "kit/services/Analytics.h"
#include "kit/services/Push.h"

#include "../device/DeviceTestSupport.h"
#include "kit/device/JsonLines.h"
#include "kit/foundation/RunLoop.h"
#include "tests/support/PrivateModes.h"

#include <gtest/gtest.h>

namespace {

kit::Value pushState()
{
    std::ifstream in(kit::dataHome() / kit::LocalPushService::stateFile);
    return kit::Value::parse(in, nullptr, false);
}

std::optional<kit::Error> aliasAnswer(kit::PushService& push, bool set, const std::string& alias)
{
    // The outer optional means the callback ran, and the inner one is its error. If no answer ever
    // came, value_or reports no error, but the EXPECT_TRUE above has already flagged it.
    std::optional<std::optional<kit::Error>> answer;
    auto done = [&](std::optional<kit::Error> error) { answer = error; };
    if (set)
        push.setAlias(alias, "iosnuid", done);
    else
        push.removeAlias(alias, "iosnuid", done);
    // Answers are deferred to the main loop, never given inside setAlias or removeAlias.
    EXPECT_FALSE(answer) << "answers come on the main loop";
    kit::RunLoop::main().runUntilIdle();
    EXPECT_TRUE(answer);
    return answer.value_or(std::nullopt);
}

class PushAndAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop.useManualClock(1'700'000'000);
        std::filesystem::remove(kit::dataHome() / kit::LocalPushService::stateFile);
        std::filesystem::remove(kit::dataHome() / kit::LocalAnalytics::eventsFile);
    }

    kit::RunLoop& loop = kit::RunLoop::main();
};

} // namespace

TEST_F(PushAndAnalyticsTest, PushRecordsStartTokenAliasesAndNotifications)
{
    kit::LocalPushService push;
    // An alias before start fails, and so does one after start but before a device token.
    EXPECT_TRUE(aliasAnswer(push, true, "12")) << "not started";
    push.start("PUSH-KEY-0123456789abcdef", {{"remoteNotification", {{"mt", 0}}}});
    push.setAutoAlert(false);
    EXPECT_TRUE(aliasAnswer(push, true, "12")) << "no device token yet";
    // The token bytes are stored as lowercase hex, so {0xde, 0xad, 0xbe, 0xef} becomes "deadbeef".
    push.registerDeviceToken({0xde, 0xad, 0xbe, 0xef});

    EXPECT_FALSE(aliasAnswer(push, true, "12"));
    EXPECT_FALSE(aliasAnswer(push, true, "34"));
    EXPECT_FALSE(aliasAnswer(push, true, "12")) << "the same alias again";
    EXPECT_TRUE(aliasAnswer(push, true, "")) << "an empty alias";
    // After 12, 34, 12 again and removing 12, only 34 is left with its type, so the repeat left no
    // second 12 behind.
    EXPECT_FALSE(aliasAnswer(push, false, "12"));
    push.didReceiveRemoteNotification({{"mt", 1}});

    auto state = pushState();
    EXPECT_EQ(state["started"], true);
    EXPECT_EQ(state["autoAlert"], false);
    EXPECT_EQ(state["deviceToken"], "deadbeef");
    EXPECT_EQ(state["aliases"], (kit::Value{{{"alias", "34"}, {"type", "iosnuid"}}}));
    // The launching notification passed to start is recorded before the one received later.
    EXPECT_EQ(state["received"], (kit::Value{{{"mt", 0}}, {{"mt", 1}}})) << "the launching one first";
    EXPECT_EQ(state.dump().find("PUSH-KEY"), std::string::npos) << "the key is never written";
}

TEST_F(PushAndAnalyticsTest, TheServersTokenAndAliasesOutlastALaunch)
{
    {
        kit::LocalPushService first;
        first.start("key", {});
        first.registerDeviceToken({1, 2});
        EXPECT_FALSE(aliasAnswer(first, true, "12"));
        first.didReceiveRemoteNotification({{"mt", 3}});
    }
    // A second service reads the first one's file; it refuses aliases until started, though the
    // token is already known.
    kit::LocalPushService second;
    EXPECT_TRUE(aliasAnswer(second, true, "56")) << "a new launch must start the library again";
    second.start("key", {});
    EXPECT_FALSE(aliasAnswer(second, true, "56"));
    auto state = pushState();
    EXPECT_EQ(state["deviceToken"], "0102");
    // Both launches' aliases are kept, 12 and 56, while received notifications are cleared for the
    // new launch.
    EXPECT_EQ(state["aliases"].size(), 2u);
    EXPECT_TRUE(state["received"].empty());
}

TEST_F(PushAndAnalyticsTest, AnalyticsWritesStartAndPagesAsLines)
{
    kit::LocalAnalytics analytics;
    // Page views before start are dropped, which is why only four lines follow.
    analytics.beginLogPageView("before-start");
    analytics.start({"ANALYTICS-KEY-0123456789ab", 0, "", "1.0.0", false});
    analytics.beginLogPageView("问答");
    // The clock is moved by exactly 12.5 s, so the end line has time 1,700,000,012.5 and duration
    // 12.5.
    loop.advance(12.5);
    analytics.endLogPageView("问答");
    // An end without a begin is still written, but with no duration.
    analytics.endLogPageView("never-begun");

    auto lines = kit::readJsonLines(kit::LocalAnalytics::eventsFile);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
        (kit::Value{{"event", "start"}, {"time", 1'700'000'000.0}, {"reportPolicy", 0}, {"channel", ""},
            {"version", "1.0.0"}}));
    EXPECT_EQ(lines[1],
        (kit::Value{{"event", "pageBegin"}, {"page", "问答"}, {"time", 1'700'000'000.0}, {"version", "1.0.0"}}));
    EXPECT_EQ(lines[2],
        (kit::Value{{"event", "pageEnd"}, {"page", "问答"}, {"time", 1'700'000'012.5}, {"version", "1.0.0"},
            {"duration", 12.5}}));
    EXPECT_EQ(lines[3]["page"], "never-begun");
    EXPECT_FALSE(lines[3].contains("duration"));

    std::ifstream in(kit::dataHome() / kit::LocalAnalytics::eventsFile);
    std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(all.find("ANALYTICS-KEY"), std::string::npos) << "the key is never written";
}

TEST_F(PushAndAnalyticsTest, AnalyticsLogsToTheConsoleOnlyWhenAsked)
{
    for (bool log : {false, true}) {
        kit::LocalAnalytics analytics;
        // Stderr is captured around start and one page view. Event names may appear only when
        // logging is on, and the key never does.
        testing::internal::CaptureStderr();
        analytics.start({"SECRET-KEY", 0, "", "1.0.0", log});
        analytics.beginLogPageView("page");
        std::string console = testing::internal::GetCapturedStderr();
        EXPECT_EQ(console.find("pageBegin") != std::string::npos, log) << console;
        EXPECT_EQ(console.find("SECRET-KEY"), std::string::npos) << console;
    }
}

TEST_F(PushAndAnalyticsTest, TheirFilesAreTheOwnersAlone)
{
    // Under the usual umask, any file readable by others would show up in notPrivate, which must
    // list none.
    tillora::test::useUsualUmask();
    kit::LocalPushService push;
    push.start("PUSH-KEY-0123456789abcdef", {});
    push.registerDeviceToken({0xde, 0xad, 0xbe, 0xef});
    kit::LocalAnalytics analytics;
    analytics.start({"ANALYTICS-KEY-0123456789ab", 0, "", "1.0.0", false});

    EXPECT_EQ(pushState()["deviceToken"], "deadbeef");
    EXPECT_EQ(kit::readJsonLines(kit::LocalAnalytics::eventsFile).size(), 1u);
    EXPECT_EQ(tillora::test::notPrivate(kit::dataHome()), std::vector<std::string>{});
}
