// The feed, question detail, answers, conversations and asking, as the app sends them to the demo service.
#include "tests/tools/DemoServiceFixture.h"

#include "app/questions/Model/DDHomeModel.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/questions/Model/TLQBModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "app/questions/Model/TLReplyModel.h"
#include "kit/graphics/Image.h"
#include "tests/support/FakeService.h"

#include <atomic>
#include <set>

namespace {

// Keeps only the feed's questions, in feed order: items of item_type 1 are cast to
// TLQuestionModel, and the rest, such as activities of type 2, are dropped. The cast relies on
// item_type matching the item's real class.
std::vector<std::shared_ptr<TLQuestionModel>> questionsOf(const DDHomeModel& page)
{
    std::vector<std::shared_ptr<TLQuestionModel>> questions;
    for (const auto& item : page.list) {
        if (item->item_type == 1)
            questions.push_back(std::static_pointer_cast<TLQuestionModel>(item));
    }
    return questions;
}

} // namespace

class DemoQuestionsTest : public DemoServiceTest {
protected:
    std::shared_ptr<DDHomeModel> feed(kit::Value parameters)
    {
        // Every feed request is for category "0"; callers set only the paging parameters.
        parameters["category"] = "0";
        auto page = TLModel::modelOfClass<DDHomeModel>(payload("/question/latest2", parameters));
        EXPECT_TRUE(page);
        // If the payload does not parse, the failure is recorded and an empty page is returned, so
        // the test goes on without a null.
        return page ? page : std::make_shared<DDHomeModel>();
    }

    // Serves both the detail and the replies paging, which answer the same shape; qid is always
    // set here.
    std::shared_ptr<TLQBModel> detail(
        const std::string& qid, const char* path = "/question/detail2", kit::Value parameters = kit::Value::object())
    {
        parameters["qid"] = qid;
        auto model = TLModel::modelOfClass<TLQBModel>(payload(path, parameters));
        EXPECT_TRUE(model);
        return model ? model : std::make_shared<TLQBModel>();
    }

    // A real JPEG through the app's upload to the object store on the service; answers its key.
    std::string upload(const kit::Image& image)
    {
        // Both callbacks end the wait; on failure the key stays empty, and the size check below
        // fails.
        std::atomic<bool> done = false;
        std::string key;
        auto request = DDNetManager::uploadImageWithImage(
            std::make_shared<const kit::Image>(image),
            [&](const std::string& uploaded) {
                key = uploaded;
                done = true;
            },
            [&](const kit::Error&) { done = true; });
        EXPECT_TRUE(kit::RunLoop::main().runUntil([&] { return done.load(); }, tillora::test::kExchangeGuardSeconds));
        EXPECT_EQ(key.size(), 32u);
        return key;
    }
};

TEST_F(DemoQuestionsTest, FeedPagesMixQuestionsWithActivitiesAndPageBackByCreationTime)
{
    auto first = feed({{"rn", "20"}});
    auto firstQuestions = questionsOf(*first);
    // With rn 20 the first page holds 20 questions plus three activities, 23 items, and the third
    // item is an activity.
    EXPECT_EQ(firstQuestions.size(), 20u);
    ASSERT_EQ(first->list.size(), 23u);
    EXPECT_EQ(first->list[2]->item_type, 2);
    auto activity = std::static_pointer_cast<TLHomeActivityModel>(first->list[2]);
    EXPECT_EQ(activity->title, "春耕备耕专家直播");
    ASSERT_EQ(activity->picThumbs.size(), 1u);
    // fetch fails for addresses outside this service, so this also checks that the thumb is served
    // by it.
    EXPECT_TRUE(fetch(activity->picThumbs[0]));

    const auto& newest = *firstQuestions[0];
    EXPECT_EQ(newest.content, "早稻叶片上出现褐色梭形病斑，是稻瘟病吗？");
    ASSERT_TRUE(newest.asker);
    EXPECT_EQ(newest.asker->name, "张大山");
    EXPECT_EQ(newest.replycount, "2");
    EXPECT_EQ(newest.picThumbs.size(), 4u);
    EXPECT_EQ(newest.picUrls.size(), 4u);

    std::set<std::string> seen;
    // Starting at INT64_MAX lets the first question pass. Each later one, across pages, must be
    // strictly older than the one before, and no id may show twice.
    std::int64_t previous = INT64_MAX;
    auto older = [&](const std::vector<std::shared_ptr<TLQuestionModel>>& questions) {
        for (const auto& question : questions) {
            std::int64_t createtime = std::stoll(question->createtime);
            EXPECT_LT(createtime, previous) << question->id;
            previous = createtime;
            EXPECT_TRUE(seen.insert(question->id).second) << "shown twice: " << question->id;
        }
    };
    older(firstQuestions);

    // The next page asks for questions older than the last one shown, by its createtime.
    auto second = feed({{"rn", "20"}, {"precreatetime", firstQuestions.back()->createtime}});
    auto secondQuestions = questionsOf(*second);
    EXPECT_EQ(secondQuestions.size(), second->list.size()); // activities only lead the first page
    // The seed gives 32 questions in all: 20 on the first page, 12 here and none on a third.
    EXPECT_EQ(secondQuestions.size(), 12u);
    older(secondQuestions);

    auto third = feed({{"rn", "20"}, {"precreatetime", secondQuestions.back()->createtime}});
    EXPECT_TRUE(third->list.empty());
}

TEST_F(DemoQuestionsTest, DetailGivesTheQuestionAndNewestAnswersAndRepliesPageOnByAnswerTime)
{
    // With rn 1, only the newest answer comes with the question; the rest are paged through
    // "/question/replies" by the last shown answer's replytime.
    auto first = detail("30032", "/question/detail2", {{"rn", "1"}});
    ASSERT_TRUE(first->question);
    EXPECT_EQ(first->question->crop, "水稻");
    EXPECT_EQ(first->question->replycount, "2");
    ASSERT_EQ(first->replies.size(), 1u);
    EXPECT_EQ(first->replies[0]->id, "50002");
    ASSERT_TRUE(first->replies[0]->replier);
    EXPECT_EQ(first->replies[0]->replier->name, "赵明");

    auto next = detail("30032", "/question/replies", {{"rn", "10"}, {"prereplytime", first->replies[0]->replytime()}});
    ASSERT_EQ(next->replies.size(), 1u);
    EXPECT_EQ(next->replies[0]->id, "50001");
    EXPECT_EQ(next->replies[0]->talkcount, 5);
    EXPECT_EQ(next->replies[0]->istuijian, 1);

    auto end = detail("30032", "/question/replies", {{"rn", "10"}, {"prereplytime", next->replies[0]->replytime()}});
    EXPECT_TRUE(end->replies.empty());

    // An unknown question id fails with 100201 and its own text.
    kit::Error missing = error("/question/detail2", {{"qid", "99999"}, {"rn", "10"}});
    EXPECT_EQ(missing.code, 100201);
    EXPECT_EQ(missing.description, "问题不存在");
}

TEST_F(DemoQuestionsTest, AskedQuestionIsReadBackFirstWithItsUploadedPicture)
{
    signIn("13800001002", "tillora1002");
    // A 64 by 48 gradient, so the JPEG has real content to compare.
    kit::Image photo(64, 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x)
            photo.setPixel(x, y, {static_cast<std::uint8_t>(x * 4), 160, static_cast<std::uint8_t>(y * 5), 255});
    }
    std::string key = upload(photo);
    // The content is sent with spaces and a newline around it and is read back trimmed; pics is a
    // JSON array of keys sent as one formatted text.
    kit::Value created = payload("/question/submit/create",
        {{"content", "  西瓜叶片发黄怎么办？\n"}, {"extra", "坐果后叶片从下往上黄"}, {"crop", "西瓜"},
            {"district", "山东省 寿光市"}, {"lat", "36.87"}, {"lon", "118.73"}, {"pics", "[\n  \"" + key + "\"\n]"}});
    ASSERT_TRUE(created["qid"].is_string());

    auto newest = questionsOf(*feed({{"rn", "20"}}))[0];
    EXPECT_EQ(newest->id, created["qid"]);
    EXPECT_EQ(newest->content, "西瓜叶片发黄怎么办？");
    EXPECT_EQ(newest->extra, "坐果后叶片从下往上黄");
    EXPECT_EQ(newest->district(), "山东省 寿光市");
    // The latitude 36.87 is read back as the whole number 36.
    EXPECT_EQ(newest->lat, 36);
    EXPECT_EQ(newest->replycount, "0");
    ASSERT_TRUE(newest->asker);
    EXPECT_EQ(newest->asker->uid(), 1002);
    ASSERT_EQ(newest->picUrls.size(), 1u);
    auto served = fetch(newest->picUrls[0]);
    ASSERT_TRUE(served);
    // The comparison expects the service to serve the upload as the image encoded at quality 1.0,
    // byte for byte.
    std::vector<std::uint8_t> jpeg = photo.encodeJPEG(1.0);
    EXPECT_EQ(*served, std::string(jpeg.begin(), jpeg.end()));

    auto shown = detail(newest->id);
    ASSERT_TRUE(shown->question);
    EXPECT_EQ(shown->question->content, "西瓜叶片发黄怎么办？");
    EXPECT_TRUE(shown->replies.empty());

    // A blank question and a picture key that is a path are both refused with code 1.
    EXPECT_EQ(error("/question/submit/create", {{"content", " \n "}}).code, 1);
    EXPECT_EQ(error("/question/submit/create", {{"content", "问题"}, {"pics", "[\"../../etc/passwd\"]"}}).code, 1);
}

TEST_F(DemoQuestionsTest, QuestionsAskedInTheSameSecondPageWithoutLosingEither)
{
    signIn("13800001003", "tillora1003");
    // Asked back to back, both questions can share one createtime; paging by precreatetime with rn
    // 1 must still reach the earlier one after the later.
    payload("/question/submit/create", {{"content", "苹果树叶片卷曲"}});
    payload("/question/submit/create", {{"content", "苹果果实有黑点"}});

    auto first = questionsOf(*feed({{"rn", "1"}}));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->content, "苹果果实有黑点");
    auto second = questionsOf(*feed({{"rn", "1"}, {"precreatetime", first[0]->createtime}}));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->content, "苹果树叶片卷曲");
}

TEST_F(DemoQuestionsTest, TextThatIsNotUTF8IsKeptWithoutBreakingTheAnswers)
{
    signIn("13800001003", "tillora1003");
    // Two bytes that are not valid UTF-8 lead the text; only the text's readable end is checked.
    payload("/question/submit/create", {{"content", "\xff\xfe西瓜"}});
    auto newest = questionsOf(*feed({{"rn", "5"}}));
    ASSERT_FALSE(newest.empty());
    EXPECT_TRUE(newest[0]->content.ends_with("西瓜")) << newest[0]->content;
}

TEST_F(DemoQuestionsTest, ConversationStartsWithTheAnswerAndGrowsFromBothSidesOnly)
{
    // With pn 0 and rn 0, the seeded conversation between question 30032's asker and replier 2001
    // comes back with six messages.
    kit::Value seeded = payload("/question/chatn", {{"qid", "30032"}, {"ruid", "2001"}, {"pn", "0"}, {"rn", "0"}});
    EXPECT_EQ(seeded["asker"]["name"], "张大山");
    EXPECT_EQ(seeded["replier"]["name"], "李建国");
    ASSERT_EQ(seeded["list"].size(), 6u);
    // isreply marks the answerer's side: the first message is the answer itself, and the next
    // comes from the asker, uid 1001.
    EXPECT_EQ(seeded["list"][0]["isreply"], 1);
    EXPECT_EQ(seeded["list"][1]["isreply"], 0);
    EXPECT_EQ(seeded["list"][1]["uid"], 1001);
    ASSERT_EQ(seeded["list"][3]["picThumbs"].size(), 1u);
    EXPECT_TRUE(fetch(seeded["list"][3]["picThumbs"][0].get<std::string>()));
    // Pictures go both ways: the answerer's last message shows one too.
    EXPECT_EQ(seeded["list"][5]["isreply"], 1);
    ASSERT_EQ(seeded["list"][5]["picThumbs"].size(), 1u);

    // An expert's first message to a question is a new answer.
    signIn("13900002003", "tillora2003");
    // Replier 2003 had not answered 30029, so this first message adds an answer: the reply count
    // becomes 2, and the content is stored trimmed.
    payload("/question/submit/sendchatmsg", {{"qid", "30029"}, {"ruid", "2003"}, {"content", " 先浇水再追肥。 "}});
    auto shown = detail("30029");
    ASSERT_TRUE(shown->question);
    EXPECT_EQ(shown->question->replycount, "2");
    ASSERT_FALSE(shown->replies.empty());
    EXPECT_EQ(shown->replies[0]->content, "先浇水再追肥。");
    ASSERT_TRUE(shown->replies[0]->replier);
    EXPECT_EQ(shown->replies[0]->replier->uid(), 2003);

    // The asker follows up; anybody else may only read.
    signIn("13800001004", "tillora1004");
    payload("/question/submit/sendchatmsg", {{"qid", "30029"}, {"ruid", "2003"}, {"content", "追多少尿素？"}});
    // Only the asker and the replier named by ruid may write: the asker naming themselves as ruid
    // gets 100203, and any other user gets 7.
    EXPECT_EQ(error("/question/submit/sendchatmsg", {{"qid", "30029"}, {"ruid", "1004"}, {"content", "自问自答"}}).code,
        100203);
    signIn("13800001001", "tillora1001");
    EXPECT_EQ(error("/question/submit/sendchatmsg", {{"qid", "30029"}, {"ruid", "2003"}, {"content", "路过"}}).code, 7);

    kit::Value grown = payload("/question/chatn", {{"qid", "30029"}, {"ruid", "2003"}, {"pn", "0"}, {"rn", "0"}});
    // The new conversation holds just the answer and the asker's follow-up, in the order they were
    // sent.
    ASSERT_EQ(grown["list"].size(), 2u);
    EXPECT_EQ(grown["list"][0]["content"], "先浇水再追肥。");
    EXPECT_EQ(grown["list"][1]["content"], "追多少尿素？");
    EXPECT_EQ(grown["list"][1]["isreply"], 0);

    // A replier who has not answered yet gets an empty conversation to answer in.
    kit::Value empty = payload("/question/chatn", {{"qid", "30029"}, {"ruid", "2005"}, {"pn", "0"}, {"rn", "0"}});
    EXPECT_TRUE(empty["list"].empty());
    EXPECT_EQ(empty["replier"]["name"], "刘芳");
}

TEST_F(DemoQuestionsTest, AgreeingCountsOncePerUserAndNeverOnOnesOwnAnswer)
{
    signIn("13800001001", "tillora1001");
    // Agreeing raises the answer's count to 7, with haszan set and hasdisapproval clear for this
    // user.
    payload("/question/submit/zan", {{"replyid", "50006"}});
    auto shown = detail("30029");
    ASSERT_FALSE(shown->replies.empty());
    EXPECT_EQ(shown->replies[0]->id, "50006");
    EXPECT_EQ(shown->replies[0]->zancount, "7");
    EXPECT_EQ(shown->replies[0]->haszan, 1);
    EXPECT_EQ(shown->replies[0]->hasdisapproval, 0);

    kit::Error twice = error("/question/submit/zan", {{"replyid", "50006"}});
    EXPECT_EQ(twice.code, 100202);
    EXPECT_EQ(twice.description, "已经评价了");
    // One verdict per user per answer: agreeing again, or disagreeing after agreeing, fails with
    // 100202; an unknown answer fails with 4.
    EXPECT_EQ(error("/question/submit/disagree", {{"replyid", "50006"}}).code, 100202);
    EXPECT_EQ(error("/question/submit/zan", {{"replyid", "99999"}}).code, 4);

    signIn("13900002004", "tillora2004");
    // User 2004 agreeing with 50006 fails with 7, the refusal the test's name gives for one's own
    // answer. Disagreeing with 50004 counts, and that answer, second on 30030, then reads 2.
    EXPECT_EQ(error("/question/submit/zan", {{"replyid", "50006"}}).code, 7);
    payload("/question/submit/disagree", {{"replyid", "50004"}});
    EXPECT_EQ(detail("30030")->replies[1]->disapproval, "2");
}

TEST_F(DemoQuestionsTest, FavouritesFollowTheSignedInUser)
{
    signIn("13800001001", "tillora1001");
    // The seed has user 1001 favouring 30030.
    EXPECT_TRUE(detail("30030")->question->is_fav);
    payload("/question/submit/delfavo", {{"articleid", "30030"}});
    EXPECT_FALSE(detail("30030")->question->is_fav);
    payload("/question/submit/addfavo", {{"articleid", "30031"}});
    EXPECT_TRUE(detail("30031")->question->is_fav);

    signIn("13800001002", "tillora1002");
    // is_fav is per viewer: the second user does not see 1001's favourite, and an unknown question
    // fails with 100201.
    EXPECT_FALSE(detail("30031")->question->is_fav);
    EXPECT_EQ(error("/question/submit/addfavo", {{"articleid", "99999"}}).code, 100201);
}
