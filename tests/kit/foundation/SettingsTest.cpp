#include "kit/foundation/Paths.h"
#include "kit/foundation/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

void writeKeys(const std::string& content)
{
    std::ofstream(kit::dataHome() / "keys.json", std::ios::binary) << content;
}

} // namespace

TEST(Paths, DataHomeFollowsTilloraHomeAndIsCreated)
{
    auto home = std::filesystem::path(std::getenv("TILLORA_HOME")) / "nested" / "dir";
    setenv("TILLORA_HOME", home.c_str(), 1);
    EXPECT_EQ(kit::dataHome(), home);
    EXPECT_TRUE(std::filesystem::is_directory(home));
}

TEST(Paths, DataHomeFallsBackToTheUsersShareDirectory)
{
    std::filesystem::path fakeHome = std::filesystem::path(std::getenv("TILLORA_HOME")) / "user";
    setenv("HOME", fakeHome.c_str(), 1);
    unsetenv("TILLORA_HOME");
    EXPECT_EQ(kit::dataHome(), fakeHome / ".local/share/tillora");
    EXPECT_TRUE(std::filesystem::is_directory(fakeHome / ".local/share/tillora"));
}

TEST(Settings, EnvironmentSettingUsesTheVariableOnlyWhenNotEmpty)
{
    setenv("TILLORA_TEST_SETTING", "http://127.0.0.1:9", 1);
    EXPECT_EQ(kit::environmentSetting("TILLORA_TEST_SETTING", "fallback"), "http://127.0.0.1:9");
    setenv("TILLORA_TEST_SETTING", "", 1);
    EXPECT_EQ(kit::environmentSetting("TILLORA_TEST_SETTING", "fallback"), "fallback");
    unsetenv("TILLORA_TEST_SETTING");
    EXPECT_EQ(kit::environmentSetting("TILLORA_TEST_SETTING", "fallback"), "fallback");
}

TEST(Settings, KeySettingReadsTextsFromKeysJson)
{
    EXPECT_EQ(kit::keySetting("wechat"), std::nullopt) << "no file yet";
    writeKeys(R"({"wechat": "wx-app-id", "umeng": "abc", "count": 3})");
    EXPECT_EQ(kit::keySetting("wechat"), "wx-app-id");
    EXPECT_EQ(kit::keySetting("umeng"), "abc");
    EXPECT_EQ(kit::keySetting("qq"), std::nullopt);
    EXPECT_EQ(kit::keySetting("count"), std::nullopt);
}

TEST(Settings, MalformedKeysFileWarnsWithoutItsContent)
{
    for (const char* content : {R"({"wechat": "TOPSECRET-1)", R"(["TOPSECRET-2"])", "TOPSECRET-3"}) {
        writeKeys(content);
        testing::internal::CaptureStderr();
        EXPECT_EQ(kit::keySetting("wechat"), std::nullopt) << content;
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("keys.json"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("TOPSECRET"), std::string::npos) << logged;
    }
}
