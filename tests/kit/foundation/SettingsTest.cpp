/*
 * Checks dataHome together with the two setting readers. dataHome resolves the data folder from
 * its own home variable, or else from HOME, and creates missing folders as private ones. It exits
 * when an existing folder is writable by group or others. environmentSetting prefers a non-empty
 * variable to a fallback. keySetting reads string entries from keys.json in the data folder.
 */
#include "kit/foundation/Paths.h"
#include "kit/foundation/Settings.h"
#include "tests/support/PrivateModes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

void writeKeys(const std::string& content)
{
    // Writes in binary so the content lands byte for byte, replacing any keys.json already in the
    // data folder.
    std::ofstream(kit::dataHome() / "keys.json", std::ios::binary) << content;
}

} // namespace

TEST(Paths, DataHomeFollowsTilloraHomeAndIsCreated)
{
    // Builds a nested path under the home variable's current value, which must already be set, and
    // points the variable at it; dataHome must then create every missing level.
    auto home = std::filesystem::path(std::getenv("TILLORA_HOME")) / "nested" / "dir";
    setenv("TILLORA_HOME", home.c_str(), 1);
    EXPECT_EQ(kit::dataHome(), home);
    EXPECT_TRUE(std::filesystem::is_directory(home));
}

TEST(Paths, DataHomeFallsBackToTheUsersShareDirectory)
{
    std::filesystem::path fakeHome = std::filesystem::path(std::getenv("TILLORA_HOME")) / "user";
    setenv("HOME", fakeHome.c_str(), 1);
    // With its own variable unset, dataHome falls back to the share directory under HOME and
    // creates that path.
    unsetenv("TILLORA_HOME");
    EXPECT_EQ(kit::dataHome(), fakeHome / ".local/share/tillora");
    EXPECT_TRUE(std::filesystem::is_directory(fakeHome / ".local/share/tillora"));
}

TEST(Paths, DataHomeLeavesAFolderAlreadyThereAsItIsAndRefusesOneOthersMayWrite)
{
    namespace fs = std::filesystem;
    tillora::test::useUsualUmask();
    const char* before = std::getenv("TILLORA_HOME");
    // The earlier value is saved so the end of the test can restore or unset the variable.
    const std::optional<std::string> earlierHome = before ? std::optional<std::string>(before) : std::nullopt;
    std::string testHome = (fs::temp_directory_path() / "tillora-paths-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed. The
    // result is a new, uniquely named folder.
    ASSERT_NE(mkdtemp(testHome.data()), nullptr);
    // Keeps only the permission bits, the sticky bit included, so modes such as 01777 compare as
    // they were set.
    auto modeOf = [](const fs::path& folder) { return fs::status(folder).permissions() & fs::perms::mask; };
    const struct {
        const char* name;
        fs::perms mode;
        bool refused;
    } cases[] = {
        {"private", fs::perms(0700), false},
        {"readable", fs::perms(0755), false},
        {"group-readable", fs::perms(0750), false},
        {"group-writable", fs::perms(0770), true},
        {"world-writable", fs::perms(0777), true},
        {"like-tmp", fs::perms(01777), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::path(testHome) / "existing" / c.name;
        fs::create_directories(folder);
        fs::permissions(folder, c.mode);
        setenv("TILLORA_HOME", folder.c_str(), 1);
        // Refused folders are the ones with a group- or other-write bit. dataHome exits with
        // EXIT_FAILURE and says others may write, and EXPECT_EXIT checks this in a child process.
        if (c.refused) {
            EXPECT_EXIT(kit::dataHome(), testing::ExitedWithCode(EXIT_FAILURE), "others may write to it");
        } else {
            EXPECT_EQ(kit::dataHome(), folder);
        }
        // Refused or not, the folder's mode is left exactly as it was set.
        EXPECT_EQ(modeOf(folder), c.mode);
    }

    // Each folder it makes, the missing parents too, is private.
    const fs::path made = fs::path(testHome) / "existing" / "readable" / "made" / "home";
    setenv("TILLORA_HOME", made.c_str(), 1);
    EXPECT_EQ(kit::dataHome(), made);
    // made and its missing parent both come out as 0700, while the existing readable folder above
    // them keeps 0755.
    EXPECT_EQ(modeOf(made.parent_path()), fs::perms::owner_all);
    EXPECT_EQ(modeOf(made), fs::perms::owner_all);
    if (earlierHome)
        setenv("TILLORA_HOME", earlierHome->c_str(), 1);
    else
        unsetenv("TILLORA_HOME");
    fs::remove_all(testHome);
}

TEST(Settings, EnvironmentSettingUsesTheVariableOnlyWhenNotEmpty)
{
    setenv("TILLORA_TEST_SETTING", "http://127.0.0.1:9", 1);
    EXPECT_EQ(kit::environmentSetting("TILLORA_TEST_SETTING", "fallback"), "http://127.0.0.1:9");
    // An empty value counts as unset, so the fallback is used.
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
    // Only string values count: a number under a key reads as absent.
    EXPECT_EQ(kit::keySetting("count"), std::nullopt);
}

TEST(Settings, MalformedKeysFileWarnsWithoutItsContent)
{
    // Three malformed files: an unterminated string, an array where an object is expected, and
    // bare text.
    for (const char* content : {R"({"wechat": "TOPSECRET-1)", R"(["TOPSECRET-2"])", "TOPSECRET-3"}) {
        writeKeys(content);
        testing::internal::CaptureStderr();
        EXPECT_EQ(kit::keySetting("wechat"), std::nullopt) << content;
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("keys.json"), std::string::npos) << logged;
        // The warning names keys.json but quotes no part of the file, so a secret in a broken file
        // never reaches the log.
        EXPECT_EQ(logged.find("TOPSECRET"), std::string::npos) << logged;
    }
}
