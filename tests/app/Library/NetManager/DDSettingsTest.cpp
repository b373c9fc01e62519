/*
 * Tests DDSettings. Service addresses come from environment variables, with trailing slashes
 * removed and a local default when a variable is unset. The system version is read from
 * device.json in the data folder and compared number by number. The advertising identifier is an
 * uppercase version-4 UUID: it is made once and kept in a file in the data folder, read back from
 * that file when present, and replaced when the file holds something that is not a UUID.
 */
#include "app/Library/NetManager/DDSettings.h"

#include "kit/foundation/Paths.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

TEST(DDSettings, AddressesDefaultToTheDemoServiceAndFollowTheEnvironment)
{
    unsetenv("TILLORA_BASE_URL");
    // With the variable unset, the local default is used.
    EXPECT_EQ(DDSettings::baseURL(), "http://127.0.0.1:8642");
    // Both trailing slashes go, so every trailing slash is stripped, not just one.
    setenv("TILLORA_BASE_URL", "http://api.farm.test:9000//", 1);
    EXPECT_EQ(DDSettings::baseURL(), "http://api.farm.test:9000");
    setenv("TILLORA_WEB_BASE_URL", "http://m.farm.test/", 1);
    EXPECT_EQ(DDSettings::webBaseURL(), "http://m.farm.test");
    setenv("TILLORA_OSS_ENDPOINT", "http://oss.farm.test", 1);
    EXPECT_EQ(DDSettings::ossEndpoint(), "http://oss.farm.test");
}

TEST(DDSettings, SystemVersionIsComparedNumberByNumber)
{
    struct Case {
        const char* system; // empty: the phone's default
        const char* atLeast;
        bool answer;
    } cases[] = {
        {"", "8.0", true},
        {"7.1", "8.0", false},
        {"8.0", "8.0", true},
        {"8", "8.0", true},
        {"10.0", "8.0", true},
        {"8.0.1", "8.1", false},
        {"9.3", "10", false},
    };
    // Each case rewrites device.json, and an empty system version writes "{}" so the default
    // applies. "8" against "8.0" is true, so missing numbers count as zero. "10.0" beats "8.0",
    // which a text comparison would get wrong. "8.0.1" loses to "8.1" because 0 < 1 at the second
    // number.
    for (const auto& c : cases) {
        std::ofstream(kit::dataHome() / "device.json")
            << (*c.system ? std::string(R"({"system": {"version": ")") + c.system + "\"}}" : "{}");
        EXPECT_EQ(DDSettings::systemVersionAtLeast(c.atLeast), c.answer) << c.system << " vs " << c.atLeast;
    }
    // Removing the file leaves later tests with the default version.
    std::filesystem::remove(kit::dataHome() / "device.json");
}

TEST(DDSettings, AdvertisingIdentifierIsMadeOnceAndKept)
{
    std::string made = DDSettings::advertisingIdentifier();
    // 36 characters is 32 hex digits plus four dashes, at positions 8, 13, 18 and 23.
    ASSERT_EQ(made.size(), 36u);
    for (size_t i = 0; i < made.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Only uppercase hex digits are accepted outside the dash positions.
        EXPECT_TRUE(
            dash ? made[i] == '-' : std::isxdigit(static_cast<unsigned char>(made[i])) && !std::islower(made[i]))
            << made;
    }
    // Index 14 is the first character of the third group, where a UUID carries its version digit.
    EXPECT_EQ(made[14], '4') << "a random (version 4) UUID";
    // A second call returns the same identifier, and the file holds it on its first line.
    EXPECT_EQ(DDSettings::advertisingIdentifier(), made);
    std::ifstream kept(kit::dataHome() / "advertising-identifier");
    std::string stored;
    std::getline(kept, stored);
    EXPECT_EQ(stored, made);
}

TEST(DDSettings, AdvertisingIdentifierComesBackFromTheDataDirectory)
{
    // An identifier already in the file is returned as it is, without the trailing newline.
    std::ofstream(kit::dataHome() / "advertising-identifier") << "0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D\n";
    EXPECT_EQ(DDSettings::advertisingIdentifier(), "0A1B2C3D-4E5F-4A6B-8C7D-8E9F0A1B2C3D");
}

TEST(DDSettings, ADamagedIdentifierFileIsReplaced)
{
    // Content that is not a UUID is not returned; a fresh 36-character identifier is made in its
    // place.
    std::ofstream(kit::dataHome() / "advertising-identifier") << "not-a-uuid\n";
    std::string made = DDSettings::advertisingIdentifier();
    EXPECT_EQ(made.size(), 36u);
    EXPECT_NE(made, "not-a-uuid");
}
