/*
 * Drives the shared resource manager against the local test service: loadCrops posts to "/res",
 * the answer becomes a list of categories, and allCrops flattens their crops. The user manager
 * announces a signed-in user's followed crops, which are matched to catalogue entries by key.
 * Matched entries then carry the followed and selected marks, and may replace the user's own
 * records. The tests rely on shared instances being renewed between tests and on the run loop to
 * deliver answers.
 */
#include "app/Library/DDResourceManager.h"

#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDCropCategoryModel.h"
#include "app/Library/Model/DDUser.h"
#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/Value.h"
#include "tests/support/AppService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Key "2" appears in two categories, one picThumb is empty and the last category has no crops, so
// order, duplicate keys and empty lists are all exercised.
constexpr const char* kCatalogue = R"json({"errNo":0,"plants":[
    {"fenlei":"粮食作物","plants":[{"key":"1","name":"水稻","py":"shuidao","picThumb":"/img/crop/1.jpg"},
                                   {"key":"2","name":"小麦","py":"xiaomai","picThumb":""}]},
    {"fenlei":"蔬菜","plants":[{"key":"3","name":"番茄","py":"fanqie"},{"key":"2","name":"小麦(重复)","py":"xiaomai"}]},
    {"fenlei":"水果","plants":[]}]})json";

// Builds a user whose gzzuowu holds one record per key, each a separate object from any catalogue
// entry.
std::shared_ptr<DDUser> userFollowing(const char* id, const std::vector<std::string>& keys)
{
    kit::Value json{{"id", id}, {"gzzuowu", kit::Value::array()}};
    for (const auto& key : keys)
        json["gzzuowu"].push_back({{"key", key}, {"name", "用户的" + key}});
    return TLModel::modelOfClass<DDUser>(json);
}

// Encodes each crop as its key plus "F" if followed and "S" if selected, so crop 3 both followed
// and selected gives "3FS".
std::vector<std::string> keysOf(const DDResourceManager::Crops& crops)
{
    std::vector<std::string> keys;
    for (const auto& crop : crops)
        keys.push_back(crop->key + (crop->followed ? "F" : "") + (crop->selected ? "S" : ""));
    return keys;
}

class DDResourceManagerTest : public ::testing::Test {
protected:
    // Answers "/res" with the body and runs the loop until the answer has been stored: the catalogue
    // starts from a marker value that every stored answer replaces.
    void load(const std::string& body)
    {
        service.answerJSON("/res", body);
        auto marker = std::make_shared<DDCropCategoryModel>();
        resources.setCrops(DDResourceManager::Categories{marker});
        resources.loadCrops();
        // An unreadable answer leaves no catalogue and an empty one leaves an empty list, so the
        // wait also ends on those; otherwise the first category must differ from the marker.
        ASSERT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return !resources.crops() || resources.crops()->empty() || resources.crops()->front() != marker; },
            tillora::test::kExchangeGuardSeconds));
    }

    tillora::test::AppService service;
    DDResourceManager& resources = DDResourceManager::sharedInstance();
    DDUserManager& users = DDUserManager::sharedInstance();
};

TEST_F(DDResourceManagerTest, LoadsTheCatalogueInOrder)
{
    EXPECT_FALSE(resources.crops());
    EXPECT_FALSE(resources.allCrops());
    load(kCatalogue);

    auto sent = service.lastRequest("/res");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->form, (std::vector<std::pair<std::string, std::string>>{{"need", "plants"}}));
    ASSERT_TRUE(resources.crops());
    ASSERT_EQ(resources.crops()->size(), 3u);
    EXPECT_EQ(resources.crops()->at(1)->fenlei, "蔬菜");
    auto all = resources.allCrops();
    ASSERT_TRUE(all);
    // allCrops walks the categories in order and keeps both crops keyed "2".
    EXPECT_EQ(keysOf(*all), (std::vector<std::string>{"1", "2", "3", "2"}));
    EXPECT_EQ(all->at(0)->picThumb, "/img/crop/1.jpg");
    // Each call builds a fresh vector rather than handing out a stored one.
    EXPECT_NE(resources.allCrops()->data(), all->data()) << "a new array on every call";
}

TEST_F(DDResourceManagerTest, AnswersThatCannotBeReadStoreNone)
{
    struct Case {
        const char* body;
        bool hasCatalogue;
    };
    // Missing plants, plants given as an object, and a crop whose flag is null each fail the whole
    // mapping and leave crops() empty; an empty array is a valid, empty catalogue.
    const Case cases[] = {
        {R"({"errNo":0})", false},
        {R"({"errNo":0,"plants":{"fenlei":"蔬菜"}})", false},
        {R"({"errNo":0,"plants":[{"fenlei":"蔬菜","plants":[{"key":"1","followed":null}]}]})", false},
        {R"({"errNo":0,"plants":[]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        load(c.body);
        EXPECT_EQ(resources.crops().has_value(), c.hasCatalogue);
        // With no categories there is nothing to flatten, so allCrops is empty in every case.
        EXPECT_FALSE(resources.allCrops()) << "no category: no crops";
    }
}

// Shared instances are made anew at a reset (between tests): the catalogue the manager that went
// asked for must not fill the new one.
TEST_F(DDResourceManagerTest, CatalogueGoesWithTheManagerThatAskedForIt)
{
    service.answerJSON("/res", kCatalogue);
    resources.loadCrops();
    // The reset comes while the answer is still in flight, and the wait lasts until every exchange
    // has ended, so the answer has had its chance to land.
    kit::resetSharedState();
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [] { return kit::InFlight::count() == 0; }, tillora::test::kExchangeGuardSeconds));
    EXPECT_FALSE(DDResourceManager::sharedInstance().crops());
}

TEST_F(DDResourceManagerTest, FollowedCropsBecomeTheCataloguesOwn)
{
    struct Case {
        std::vector<std::string> followed;
        bool replaced;
        std::vector<std::string> catalogueMarks;
    };
    // replaced says whether the user's records become catalogue objects, which happens only when
    // every key is found, as "99" shows; matched crops are marked either way.
    const Case cases[] = {
        {{"3", "1"}, true, {"1FS", "2", "3FS", "2"}},
        {{"2"}, true, {"1", "2FS", "3", "2"}}, // the first of two crops with one key
        {{"1", "99"}, false, {"1FS", "2", "3", "2"}},
        {{}, false, {"1", "2", "3", "2"}},
    };
    load(kCatalogue);
    // Each case signs in a new id, and a new user clears the marks of the one before, so the cases
    // do not add up.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.followed));
        auto user = userFollowing(std::to_string(++id).c_str(), c.followed);
        // A copy of the list of shared pointers, so an unchanged user can be compared record for
        // record.
        auto before = user->gzzuowu;
        users.triggerUserKovWithUser(user); // a sign-in after the catalogue: matched at once

        const auto all = *resources.allCrops();
        EXPECT_EQ(keysOf(all), c.catalogueMarks);
        if (!c.replaced) {
            EXPECT_EQ(user->gzzuowu, before);
            continue;
        }
        // std::find compares shared_ptr values, so each of the user's records must be the very
        // object held in the catalogue.
        ASSERT_EQ(user->gzzuowu.size(), c.followed.size());
        for (const auto& crop : user->gzzuowu)
            EXPECT_NE(std::find(all.begin(), all.end(), crop), all.end()) << crop->key;
    }
}

TEST_F(DDResourceManagerTest, AUserAlreadySignedInIsMatchedWhenTheCatalogueArrives)
{
    auto user = userFollowing("7", {"3"});
    users.triggerUserKovWithUser(user);
    load(kCatalogue);
    // Index 2 of the flattened list is crop "3".
    EXPECT_EQ(user->gzzuowu.front(), resources.allCrops()->at(2));
    EXPECT_TRUE(user->gzzuowu.front()->followed);
}

TEST_F(DDResourceManagerTest, MarksOfOneUserGoWhenTheUserChangesOrSignsOut)
{
    load(kCatalogue);
    auto first = userFollowing("7", {"1", "3"});
    users.triggerUserKovWithUser(first);
    users.triggerUserChangeKvo(); // the same user again keeps the marks
    EXPECT_EQ(keysOf(*resources.allCrops()), (std::vector<std::string>{"1FS", "2", "3FS", "2"}));

    users.triggerUserKovWithUser(userFollowing("8", {"2"}));
    EXPECT_EQ(keysOf(*resources.allCrops()), (std::vector<std::string>{"1", "2FS", "3", "2"}));

    // Signing out removes every mark.
    users.triggerUserKovWithUser(nullptr);
    EXPECT_EQ(keysOf(*resources.allCrops()), (std::vector<std::string>{"1", "2", "3", "2"}));
}

} // namespace
