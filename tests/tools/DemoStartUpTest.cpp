// The start-up requests as the app's managers send them, answered by the demo service.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDResourceManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Model/TLAppInfoModel.h"
#include "tests/support/FakeService.h"

#include <algorithm>

namespace {

// Both start-up requests, as the launch sends them, answered by the demo service.
bool startUp()
{
    // The managers are shared singletons, so the test bodies below read the same objects that
    // `startUp` filled.
    auto& users = DDUserManager::sharedInstance();
    auto& resources = DDResourceManager::sharedInstance();
    // Both requests are sent before the loop runs, so they are in flight together.
    users.loadAppInfo();
    resources.loadCrops();
    // True only once both answers are stored; false if the exchange guard's time runs out first.
    return kit::RunLoop::main().runUntil(
        [&] { return users.appinfo() && resources.crops(); }, tillora::test::kExchangeGuardSeconds);
}

} // namespace

TEST_F(SignedInDemoServiceTest, StartUpSignsTheSampleUserInWithTheCataloguesOwnCrops)
{
    auto& users = DDUserManager::sharedInstance();
    auto& resources = DDResourceManager::sharedInstance();
    ASSERT_TRUE(startUp());

    // The signed-in fixture's session makes the app info carry the sample user.
    ASSERT_TRUE(users.hasLogin());
    EXPECT_EQ(users.user()->name, "张大山");
    const auto all = *resources.allCrops();
    ASSERT_EQ(users.user()->gzzuowu.size(), 2u);
    // Each of the user's crops must be found in the catalogue by equality, and be marked both
    // followed and selected.
    for (const auto& crop : users.user()->gzzuowu) {
        EXPECT_NE(std::find(all.begin(), all.end(), crop), all.end()) << crop->name;
        EXPECT_TRUE(crop->followed && crop->selected) << crop->name;
    }
    // Exactly two followed in the whole catalogue, so no crop outside the user's list is marked.
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& crop) { return crop->followed; }), 2);
}

TEST_F(DemoServiceTest, StartUpSignedOutLeavesTheCatalogueUnmarked)
{
    auto& users = DDUserManager::sharedInstance();
    auto& resources = DDResourceManager::sharedInstance();
    ASSERT_TRUE(startUp());

    EXPECT_FALSE(users.hasLogin());
    // Even signed out, the app info brings a token.
    EXPECT_FALSE(users.appinfo()->token.empty());
    const auto all = *resources.allCrops();
    // The seed's whole catalogue, with nothing followed when no one is signed in.
    EXPECT_EQ(all.size(), 35u);
    EXPECT_TRUE(std::none_of(all.begin(), all.end(), [](const auto& crop) { return crop->followed; }));
}
