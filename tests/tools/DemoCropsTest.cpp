// The followed crops on the demo service: the catalogue with its pinyin, saving the crops a user
// follows, and the questions asked about them.
#include "tests/tools/DemoServiceFixture.h"

#include "app/questions/Model/TLQuestionModel.h"

#include <set>
#include <string>
#include <vector>

namespace {

// questionCrops parses the list into question models and checks that each createtime, read as an
// integer, is strictly below the one before. It returns the crops in the order given. If parsing
// fails, it records a failure and returns an empty list.
class DemoCropsTest : public DemoServiceTest {
protected:
    // The crops of the questions answered, in order, after checking they come newest first.
    std::vector<std::string> questionCrops(const kit::Value& parameters)
    {
        auto records = TLModel::modelsOfClass<TLQuestionModel>(payload("/question/interested", parameters)["list"]);
        EXPECT_TRUE(records);
        std::vector<std::string> crops;
        std::string previous;
        for (const auto& question : records.value_or(std::vector<std::shared_ptr<TLQuestionModel>>{})) {
            if (!previous.empty()) {
                EXPECT_LT(std::stoll(question->createtime), std::stoll(previous));
            }
            previous = question->createtime;
            crops.push_back(question->crop);
        }
        return crops;
    }
};

TEST_F(DemoCropsTest, EveryCropOfTheCatalogueCarriesItsPinyin)
{
    // Every crop in every category must have a non-empty pinyin of lowercase ASCII letters only.
    auto categories = payload("/res", {{"need", "plants"}})["plants"];
    ASSERT_FALSE(categories.empty());
    for (const auto& category : categories)
        for (const auto& crop : category["plants"]) {
            const auto py = crop.value("py", "");
            EXPECT_FALSE(py.empty()) << crop.dump();
            EXPECT_EQ(py.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << py;
        }
}

TEST_F(DemoCropsTest, TheSavedCropsChooseTheQuestions)
{
    // The interested-questions route needs a session; signed out it refuses with code 3.
    EXPECT_EQ(error("/question/interested", {{"rn", "20"}}).code, 3) << "signed out";
    signIn("13800001008", "tillora1008"); // follows no crop
    EXPECT_TRUE(questionCrops({{"rn", "20"}}).empty());

    // Saves two crops by key. The first saved entry reads back as key 102, so the order given is
    // kept. The seven questions all belong to those two crops.
    payload("/user/submit/fillinfo", {{"gzzuowu", "102,101"}});
    auto crops = questionCrops({{"rn", "20"}});
    EXPECT_EQ(crops.size(), 7u);
    EXPECT_EQ(std::set<std::string>(crops.begin(), crops.end()), (std::set<std::string>{"水稻", "小麦"}));

    auto firstThree = TLModel::modelsOfClass<TLQuestionModel>(payload("/question/interested", {{"rn", "3"}})["list"]);
    ASSERT_TRUE(firstThree);
    // Using the third question's createtime as the cursor leaves the other four of the seven.
    auto rest = questionCrops({{"rn", "20"}, {"precreatetime", firstThree->back()->createtime}});
    EXPECT_EQ(rest.size(), 4u) << "after the cursor";

    auto user = payload("/entrance")["userinfo"];
    ASSERT_EQ(user["gzzuowu"].size(), 2u);
    EXPECT_EQ(user["gzzuowu"][0]["key"], "102");

    // One unknown key refuses the whole save, and an empty value clears the followed crops, so no
    // questions are returned.
    EXPECT_EQ(error("/user/submit/fillinfo", {{"gzzuowu", "101,999"}}).code, 1) << "no such crop";
    payload("/user/submit/fillinfo", {{"gzzuowu", ""}});
    EXPECT_TRUE(questionCrops({{"rn", "20"}}).empty());
}

} // namespace
