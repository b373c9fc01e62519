// The signed-in user's messages, as the message tab asks the demo service for them.
#include "tests/tools/DemoServiceFixture.h"

#include "app/people/Message/TLMessageModel.h"

#include <functional>
#include <set>
#include <string>

class DemoMessagesTest : public DemoServiceTest {
protected:
    // Passes pn and rn as numbers. If the message model does not map, the test fails and an empty
    // list comes back.
    std::vector<std::shared_ptr<TLMessageItemModel>> page(int pn, int rn = 20)
    {
        auto records = TLModel::modelOfClass<TLMessageModel>(payload("/usermsg/list2", {{"pn", pn}, {"rn", rn}}));
        EXPECT_TRUE(records);
        return records ? records->list : std::vector<std::shared_ptr<TLMessageItemModel>>{};
    }
};

TEST_F(DemoMessagesTest, EveryKindAboutTheSeedsQuestions)
{
    signIn("13800001001", "tillora1001");
    auto messages = page(0);
    // The sample user starts with twelve messages, one for each of the twelve kinds checked below.
    ASSERT_EQ(messages.size(), 12u);
    std::set<std::int64_t> kinds;
    for (const auto& message : messages) {
        SCOPED_TRACE(message->type());
        kinds.insert(message->type());
        EXPECT_FALSE(message->typeTitle.empty());
        EXPECT_FALSE(message->content.empty());
        // Each names a question the service knows, with the title the row shows.
        auto detail = payload("/question/detail2", {{"qid", std::to_string(message->extraId1)}});
        EXPECT_EQ(detail["question"]["content"], message->title);
        const bool conversation = message->type() == 101 || message->type() == 119;
        if (conversation) {
            EXPECT_GT(message->extraId2, 0) << "the answerer whose conversation is meant";
        }
    }
    EXPECT_EQ(kinds, (std::set<std::int64_t>{100, 101, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119}));

    // Pages follow "pn" and "rn".
    auto second = page(10, 20);
    ASSERT_EQ(second.size(), 2u);
    // pn 10 skips ten of the twelve messages, so two remain, starting at messages[10].
    EXPECT_EQ(second[0]->id, messages[10]->id);
    // A pn at the end of the list gives an empty page.
    EXPECT_TRUE(page(12).empty());
    EXPECT_EQ(page(0, 5).size(), 5u);
}

TEST_F(DemoMessagesTest, DeletingAndClearingAreKeptPerUser)
{
    signIn("13800001001", "tillora1001");
    auto messages = page(0);
    ASSERT_EQ(messages.size(), 12u);
    payload("/usermsg/submit/del", {{"id", messages[3]->id}});
    auto after = page(0);
    ASSERT_EQ(after.size(), 11u);
    // Deleting the fourth message moves each later one up by one place.
    EXPECT_EQ(after[3]->id, messages[4]->id);
    // Deleting the same id again is refused with code 4.
    EXPECT_EQ(error("/usermsg/submit/del", {{"id", messages[3]->id}}).code, 4) << "gone already";

    // Another user's messages are their own.
    signIn("13800001002", "tillora1002");
    EXPECT_EQ(page(0).size(), 12u);
    payload("/usermsg/submit/clear");
    EXPECT_TRUE(page(0).empty());
    signIn("13800001001", "tillora1001");
    // User 1002 cleared only their own inbox; 1001 still has the eleven left after the delete.
    EXPECT_EQ(page(0).size(), 11u);
}

// Nothing has happened yet to a user who has just joined, however they joined; the seed's users
// still have theirs.
TEST_F(DemoMessagesTest, ANewUserStartsWithAnEmptyInbox)
{
    // The QQ sign-in takes the profile as a JSON string holding the seed token and a nickname.
    const std::string qqInfo = kit::Value{{"access_token", kSeedQQToken}, {"nickname", "老张"}}.dump();
    struct Case {
        const char* how;
        std::function<kit::Value()> join; // the answer that signs the new user in
    };
    const Case cases[] = {
        {"registered",
            [&] {
                payload("/sms/code", {{"phone", "13700007001"}});
                // The code is the one the service recorded for the number. An empty string is sent
                // if none was recorded.
                return payload("/user/submit/reg",
                    {{"phone", "13700007001"}, {"code", service.lastSmsCode("13700007001").value_or("")},
                        {"pwd", "tillora7001"}});
            }},
        {"signed in with WeChat",
            [&] {
                return payload("/user/sns/weixin", {{"code", kSeedWeChatCode}});
            }},
        {"signed in with QQ",
            [&] {
                return payload("/user/sns/qq", {{"userip", kSeedQQOpenId}, {"info", qqInfo}});
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const kit::Value joined = c.join();
        // Checks that the join really signed in the new user before that user's inbox is read.
        ASSERT_EQ(payload("/entrance")["userinfo"]["id"], joined["userinfo"]["id"]);
        EXPECT_TRUE(page(0).empty());
    }
    signIn("13800001001", "tillora1001");
    EXPECT_EQ(page(0).size(), 12u);
}

TEST_F(DemoMessagesTest, NobodySignedInIsRefused)
{
    for (const char* path : {"/usermsg/list2", "/usermsg/submit/del", "/usermsg/submit/clear"}) {
        SCOPED_TRACE(path);
        // An id is given so that the refusal comes from the missing sign-in alone.
        EXPECT_EQ(error(path, {{"id", 1}}).code, 3);
    }
}
