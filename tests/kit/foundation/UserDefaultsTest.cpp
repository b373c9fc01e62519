#include "kit/foundation/UserDefaults.h"

#include "kit/foundation/Paths.h"
#include "kit/foundation/Value.h"
#include "tests/support/PrivateModes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

std::filesystem::path storeFile()
{
    return kit::dataHome() / "defaults.sqlite";
}

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace

TEST(UserDefaults, ValuesSurviveReopeningTheFile)
{
    const kit::Value feed = {{"list", {{{"item_type", 1}, {"content", "玉米叶子发黄"}}}}, {"has_crops", true}};
    {
        kit::UserDefaults defaults(storeFile());
        defaults.set("homeListModle", feed);
        defaults.set("askContentModel", {{"content", "draft"}});
        defaults.set("askContentModel", {{"content", "newer draft"}});
        defaults.set("number", 3.5);
        defaults.set("gone", "soon");
        defaults.remove("gone");
        defaults.remove("never stored");
    }
    kit::UserDefaults reopened(storeFile());
    EXPECT_EQ(reopened.get("homeListModle"), feed);
    EXPECT_EQ(reopened.get("askContentModel"), (kit::Value{{"content", "newer draft"}}));
    EXPECT_EQ(reopened.get("number"), kit::Value(3.5));
    EXPECT_EQ(reopened.get("gone"), std::nullopt);
    EXPECT_EQ(reopened.get("missing"), std::nullopt);
}

TEST(UserDefaults, StandardStoreLivesInTheDataHome)
{
    kit::UserDefaults::standard().set("homeListModle", {{"list", kit::Value::array()}});
    EXPECT_TRUE(std::filesystem::exists(storeFile()));
    EXPECT_EQ(kit::UserDefaults(storeFile()).get("homeListModle"), (kit::Value{{"list", kit::Value::array()}}));
}

TEST(UserDefaults, DamagedFileIsMovedAsideAndAnEmptyStoreStarts)
{
    std::string garbage;
    for (int i = 0; i < 5000; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    std::string damagedDatabase;
    {
        kit::UserDefaults original(storeFile());
        for (int i = 0; i < 300; ++i)
            original.set("key" + std::to_string(i), std::string(200, 'x'));
    }
    damagedDatabase = readBytes(storeFile());
    std::filesystem::remove(storeFile());
    ASSERT_GT(damagedDatabase.size(), 8192u);
    // Keep the valid header, wreck the pages after it.
    for (size_t i = 4096; i < damagedDatabase.size(); i += 3)
        damagedDatabase[i] = '\xAB';

    for (const std::string& bytes : {garbage, damagedDatabase}) {
        std::filesystem::remove(storeFile().string() + ".corrupt");
        writeBytes(storeFile(), bytes);
        testing::internal::CaptureStderr();
        kit::UserDefaults defaults(storeFile());
        std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find("damaged"), std::string::npos) << logged;
        EXPECT_EQ(defaults.get("key1"), std::nullopt);
        defaults.set("after", "works");
        EXPECT_EQ(defaults.get("after"), kit::Value("works"));
        EXPECT_EQ(readBytes(storeFile().string() + ".corrupt"), bytes) << "the damaged file is kept for inspection";
    }
}

TEST(UserDefaults, EmptyFileIsANewStore)
{
    writeBytes(storeFile(), "");
    kit::UserDefaults defaults(storeFile());
    EXPECT_EQ(defaults.get("homeListModle"), std::nullopt);
    defaults.set("homeListModle", 1);
    EXPECT_EQ(defaults.get("homeListModle"), kit::Value(1));
    EXPECT_FALSE(std::filesystem::exists(storeFile().string() + ".corrupt"));
}

TEST(UserDefaults, UnopenableLocationFallsBackToMemory)
{
    auto blocker = kit::dataHome() / "not-a-directory";
    writeBytes(blocker, "x");
    testing::internal::CaptureStderr();
    kit::UserDefaults defaults(blocker / "defaults.sqlite");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("memory"), std::string::npos);
    defaults.set("k", "v");
    EXPECT_EQ(defaults.get("k"), kit::Value("v"));
}

TEST(UserDefaults, InvalidUtf8IsStoredWithoutThrowing)
{
    kit::UserDefaults defaults(storeFile());
    EXPECT_NO_THROW(defaults.set("bad", std::string("ok\xFF")));
    ASSERT_TRUE(defaults.get("bad"));
    EXPECT_EQ(defaults.get("bad")->get<std::string>().substr(0, 2), "ok");
}

TEST(UserDefaults, BackgroundWritesWhileTheMainThreadReads)
{
    kit::UserDefaults defaults(storeFile());
    std::thread writer([&] {
        for (int i = 0; i <= 200; ++i)
            defaults.set("homeListModle", {{"page", i}});
    });
    for (int i = 0; i < 200; ++i) {
        auto value = defaults.get("homeListModle");
        EXPECT_TRUE(!value || (*value)["page"].is_number_integer());
    }
    writer.join();
    EXPECT_EQ(defaults.get("homeListModle"), (kit::Value{{"page", 200}}));
}

TEST(UserDefaults, TheDataFolderAndTheStoreAreTheOwnersAlone)
{
    tillora::test::useUsualUmask();
    // As an older version left them: a 0755 folder and a 0644 store. The store is closed up; the
    // folder, already there, keeps its mode.
    const std::filesystem::path home = kit::dataHome() / "older";
    std::filesystem::create_directories(home);
    std::ofstream(home / "defaults.sqlite").close();
    ASSERT_FALSE(tillora::test::notPrivate(home).empty());
    setenv("TILLORA_HOME", home.c_str(), 1);

    kit::UserDefaults::standard().set("homeListModle", {{"list", kit::Value::array()}});
    EXPECT_TRUE(kit::UserDefaults::standard().get("homeListModle"));
    const std::vector<std::string> folderOnly{home.string() + " 755"};
    EXPECT_EQ(tillora::test::notPrivate(home), folderOnly);

    // A store made afresh is private from its first byte.
    const std::filesystem::path fresh = home / "fresh" / "defaults.sqlite";
    kit::makePrivateFolder(fresh.parent_path());
    kit::UserDefaults(fresh).set("askContentModel", {{"content", "draft"}});
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_EQ(tillora::test::notPrivate(home), folderOnly);
}
