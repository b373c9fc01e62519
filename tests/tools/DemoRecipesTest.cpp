// The demo service's recipes: each signed-in user keeps their own, newest first, paged by "pn".
#include "tests/tools/DemoServiceFixture.h"

#include <string>
#include <vector>

namespace {

// Collects each recipe's "content" from a list page, in the order the service sent them.
std::vector<std::string> recipeContents(const kit::Value& page)
{
    std::vector<std::string> contents;
    for (const auto& recipe : page["list"])
        contents.push_back(recipe["content"].get<std::string>());
    return contents;
}

} // namespace

TEST_F(DemoServiceTest, RecipesAreKeptPerUserNewestFirst)
{
    // Both content and id are supplied, so the code 3 comes from being signed out, not from
    // missing input.
    for (const char* path : {"/snippet/list", "/snippet/submit/add", "/snippet/submit/edit", "/snippet/submit/del"})
        EXPECT_EQ(error(path, {{"content", "x"}, {"id", "1"}}).code, 3) << path << ": signed in only";

    signIn("13800001001", "tillora1001");
    EXPECT_TRUE(payload("/snippet/list", {{"pn", "0"}, {"rn", "20"}})["list"].empty());
    for (int i = 1; i <= 3; ++i)
        payload("/snippet/submit/add", {{"content", " 处方" + std::to_string(i)}});
    auto page = payload("/snippet/list", {{"pn", "0"}, {"rn", "20"}});
    // Added as 1, 2, 3 and listed as 3, 2, 1.
    EXPECT_EQ(recipeContents(page), (std::vector<std::string>{" 处方3", " 处方2", " 处方1"})) << "kept as sent";
    const auto& newest = page["list"][0];
    EXPECT_EQ(newest["uid"], "1001");
    for (const char* key : {"id", "createtime", "updatetime", "fangan", "yiju", "zhengzhuang"})
        EXPECT_TRUE(newest[key].is_string()) << key;
    // pn 1 with rn 1 skips the newest and gives the second; pn is sent as a number here, not as
    // text.
    EXPECT_EQ(recipeContents(payload("/snippet/list", {{"pn", 1}, {"rn", "1"}})), (std::vector<std::string>{" 处方2"}));

    const std::string oldest = page["list"][2]["id"].get<std::string>();
    payload("/snippet/submit/edit", {{"id", oldest}, {"content", "石硫合剂"}});
    payload("/snippet/submit/del", {{"id", page["list"][1]["id"].get<std::string>()}});
    // Editing the oldest changes its text but not its place, so the order follows creation, not
    // updatetime; the deleted middle one is gone.
    EXPECT_EQ(
        recipeContents(payload("/snippet/list", {{"pn", "0"}})), (std::vector<std::string>{" 处方3", "石硫合剂"}));

    // Another user neither sees nor touches them.
    signIn("13800001002", "tillora1002");
    EXPECT_TRUE(payload("/snippet/list", {{"pn", "0"}})["list"].empty());
    // To another user, the first user's recipe counts as missing: edit and delete fail with 4.
    EXPECT_EQ(error("/snippet/submit/edit", {{"id", oldest}, {"content", "改"}}).code, 4);
    EXPECT_EQ(error("/snippet/submit/del", {{"id", oldest}}).code, 4);
}

TEST_F(DemoServiceTest, RecipesNeedATextAndAnIdOfTheirOwn)
{
    signIn("13800001001", "tillora1001");
    const std::string id = payload("/snippet/submit/add", {{"content", "多菌灵"}})["id"].get<std::string>();
    EXPECT_EQ(error("/snippet/submit/add", {{"content", " \n "}}).code, 1);
    EXPECT_EQ(error("/snippet/submit/add").code, 1);
    // A blank edit is refused with 1, and the final list shows the old text kept.
    EXPECT_EQ(error("/snippet/submit/edit", {{"id", id}, {"content", " "}}).code, 1) << "the text is not lost";
    // Without an id, edit and delete fail with 4, as for a recipe that is not found.
    EXPECT_EQ(error("/snippet/submit/edit", {{"content", "改"}}).code, 4) << "no id";
    EXPECT_EQ(error("/snippet/submit/del").code, 4);
    EXPECT_EQ(recipeContents(payload("/snippet/list")), (std::vector<std::string>{"多菌灵"}));
}
