// One user's paged lists of questions and answers, as the app asks the demo service for them.
#include "tests/tools/DemoServiceFixture.h"

#include "app/questions/Model/TLQuestionModel.h"
#include "app/questions/Model/TLReplyModel.h"

#include <string>
#include <vector>

namespace {

// Collects each record's id, in list order, so that tests can compare order as well as membership.
template <class M> std::vector<std::string> idsOf(const std::vector<std::shared_ptr<M>>& records)
{
    std::vector<std::string> ids;
    for (const auto& record : records)
        ids.push_back(record->id);
    return ids;
}

using Ids = std::vector<std::string>;

} // namespace

class DemoListsTest : public DemoServiceTest {
protected:
    // Maps the list found under the given key. If mapping fails, a test failure is recorded and an
    // empty list is returned, so the test carries on.
    std::vector<std::shared_ptr<TLQuestionModel>> questions(
        const std::string& path, const kit::Value& parameters, const char* key = "list")
    {
        auto records = TLModel::modelsOfClass<TLQuestionModel>(payload(path, parameters)[key]);
        EXPECT_TRUE(records) << path;
        return records.value_or(std::vector<std::shared_ptr<TLQuestionModel>>{});
    }

    std::vector<std::shared_ptr<TLReplyModel>> answers(const std::string& path, const kit::Value& parameters)
    {
        auto records = TLModel::modelsOfClass<TLReplyModel>(payload(path, parameters)["list"]);
        EXPECT_TRUE(records) << path;
        return records.value_or(std::vector<std::shared_ptr<TLReplyModel>>{});
    }
};

TEST_F(DemoListsTest, VisitedListsTheQuestionsTheViewerOpenedLastFirst)
{
    EXPECT_EQ(error("/question/visited", {{"pn", "0"}, {"rn", "20"}}).code, 3) << "signed out";
    signIn("13800001002", "tillora1002");
    // 30030 is opened twice. The list below holds it once, at the front, so a repeat visit moves a
    // question up instead of adding it again.
    for (const char* qid : {"30030", "30032", "30030"})
        payload("/question/detail2", {{"qid", qid}, {"rn", "10"}});
    EXPECT_EQ(idsOf(questions("/question/visited", {{"pn", "0"}, {"rn", "20"}})), (Ids{"30030", "30032"}));
    // With pn 1, the first visit is skipped even though precreatetime is also given.
    EXPECT_EQ(
        idsOf(questions("/question/visited", {{"pn", "1"}, {"rn", "20"}, {"precreatetime", "1"}})), (Ids{"30032"}));

    signIn("13800001003", "tillora1003");
    EXPECT_TRUE(questions("/question/visited", {{"pn", "0"}, {"rn", "20"}}).empty()) << "another viewer's visits";
}

TEST_F(DemoListsTest, FavouritesComeUnderFavolistNewestFirst)
{
    signIn("13800001001", "tillora1001");
    // The sample user already has 30030 saved, and the newly added favourite goes before it.
    EXPECT_EQ(idsOf(questions("/user/qfavo", {{"pn", "0"}, {"rn", "20"}}, "favolist")), (Ids{"30030"}));
    payload("/question/submit/addfavo", {{"articleid", "30032"}});
    EXPECT_EQ(idsOf(questions("/user/qfavo", {{"pn", "0"}, {"rn", "20"}}, "favolist")), (Ids{"30032", "30030"}));
    // The records come only under "favolist"; there is no "list" key beside it.
    EXPECT_FALSE(payload("/user/qfavo", {{"pn", "0"}, {"rn", "20"}}).contains("list"));
}

TEST_F(DemoListsTest, QuestionListsOfOneAskerPageByCountOrCreationTime)
{
    struct Case {
        const char* name;
        const char* path;
        const char* uid; // none: the signed-in user's
        std::int64_t asker;
    };
    const Case cases[] = {
        {"own", "/question/userquestion", nullptr, 1001},
        {"another user's", "/question/expertquestion", "1002", 1002},
    };
    signIn("13800001001", "tillora1001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Value first = {{"pn", "0"}, {"rn", "20"}};
        if (c.uid)
            first["uid"] = c.uid;
        auto all = questions(c.path, first);
        // Each asker has four questions, and createtime strictly decreases down the list.
        ASSERT_EQ(all.size(), 4u);
        for (std::size_t i = 0; i < all.size(); ++i) {
            ASSERT_TRUE(all[i]->asker);
            EXPECT_EQ(all[i]->asker->uid(), c.asker);
            if (i > 0) {
                EXPECT_GT(std::stoll(all[i - 1]->createtime), std::stoll(all[i]->createtime));
            }
        }
        kit::Value byCount = first;
        byCount["rn"] = "2";
        byCount["pn"] = "3";
        // With rn 2, pn 3 yields only all[3], so pn counts records skipped, not pages.
        EXPECT_EQ(idsOf(questions(c.path, byCount)), (Ids{all[3]->id}));
        kit::Value byTime = byCount;
        byTime["pn"] = "2";
        byTime["precreatetime"] = all[0]->createtime;
        // Same pn and rn, but precreatetime is set to the newest record's time. This yields all[1]
        // and all[2], so the time, not pn, decides where the page starts.
        EXPECT_EQ(idsOf(questions(c.path, byTime)), (Ids{all[1]->id, all[2]->id}));
    }
    // An unknown uid gets 100603, the same code as the unknown-user sign-in.
    EXPECT_EQ(error("/question/expertquestion", {{"uid", "999"}, {"pn", "0"}, {"rn", "20"}}).code, 100603);
}

TEST_F(DemoListsTest, AnswerListsOfOneReplierCarryTheirQuestionsAndPageByCount)
{
    struct Case {
        const char* name;
        const char* path;
        Ids order;
    };
    // The newest-first lists of own and another user's answers agree. The hot list orders the same
    // eight answers differently.
    const Case cases[] = {
        {"own, newest first", "/question/userreply",
            {"50001", "50008", "50009", "50012", "50020", "50026", "50028", "50034"}},
        {"another user's, newest first", "/question/expertreply",
            {"50001", "50008", "50009", "50012", "50020", "50026", "50028", "50034"}},
        {"hot: most agreed first", "/question/userhotreply",
            {"50020", "50001", "50028", "50008", "50012", "50026", "50009", "50034"}},
    };
    signIn("13900002001", "tillora2001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Value first = {{"pn", "0"}, {"rn", "20"}, {"uid", "2001"}};
        auto all = answers(c.path, first);
        EXPECT_EQ(idsOf(all), c.order);
        for (const auto& answer : all) {
            ASSERT_TRUE(answer->question);
            // Each answer embeds its question, whose id equals the answer's qid.
            EXPECT_EQ(answer->question->id, answer->qid);
            ASSERT_TRUE(answer->question->asker) << "the asker decides who may write in the conversation";
            ASSERT_TRUE(answer->replier);
            EXPECT_EQ(answer->replier->uid(), 2001);
        }
        kit::Value next = first;
        next["pn"] = "6";
        // pn 6 skips six of the eight answers, leaving the last two in the case's order.
        EXPECT_EQ(idsOf(answers(c.path, next)), (Ids{c.order[6], c.order[7]}));
    }
    EXPECT_EQ(error("/question/expertreply", {{"uid", "999"}, {"pn", "0"}, {"rn", "20"}}).code, 100603);
}
