/*
 * Tests TLReplyModel: mapping an answer with its replier and question, reading talkcount as an
 * integer, and the relative time phrase that is fixed when the reply time is set.
 */
#include "app/questions/Model/TLReplyModel.h"

#include <gtest/gtest.h>

#include "app/questions/Model/TLQuestionModel.h"
#include "kit/foundation/RunLoop.h"
#include "tests/support/ShanghaiTime.h"

namespace {

// Takes a kit::Value so that cases can build their objects inline instead of parsing text.
std::shared_ptr<TLReplyModel> reply(const kit::Value& json)
{
    return TLModel::modelOfClass<TLReplyModel>(json);
}

} // namespace

TEST(TLReplyModel, MapsAnAnswerWithItsReplierAndQuestion)
{
    auto r = reply(kit::Value::parse(R"({
        "id": "9001", "qid": "3001", "content": "喷施多菌灵", "zancount": "12", "disapproval": "1",
        "haszan": 1, "hasdisapproval": "0", "istuijian": 1, "recommended": "1", "talkcount": "3",
        "links": [], "linkWords": ["多菌灵"], "talks": {"n": 2}, "picThumbs": ["t"], "picUrls": ["u"],
        "replier": {"id": "88", "name": "农技员小赵", "area": "山东"},
        "question": {"id": "3001", "content": "小麦叶子发黄怎么办"}})"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->haszan, 1);
    EXPECT_EQ(r->talkcount, 3);
    EXPECT_EQ(r->linkWords[0], "多菌灵");
    ASSERT_NE(r->replier, nullptr);
    EXPECT_EQ(r->replier->area, "山东");
    ASSERT_NE(r->question, nullptr);
    EXPECT_EQ(r->question->id, "3001");

    // A nested question that fails makes the whole reply null.
    EXPECT_EQ(reply(kit::Value::parse(R"({"question": {"good": null}})")), nullptr);
}

TEST(TLReplyModel, TalkCountIsReadAsAnInteger)
{
    struct Case {
        kit::Value value;
        std::int64_t expected;
    } cases[] = {{"3", 3}, {3, 3}, {3.7, 3}, {nullptr, 0}, {"abc", 0}};
    for (const auto& c : cases) {
        auto r = reply({{"talkcount", c.value}});
        ASSERT_NE(r, nullptr) << c.value;
        EXPECT_EQ(r->talkcount, c.expected) << c.value;
    }
    EXPECT_EQ(reply({{"talkcount", kit::Value::array()}}), nullptr);
}

TEST(TLReplyModel, ReplyTimeCarriesItsRelativePhrase)
{
    // A manual clock on the main run loop fixes "now", so the relative phrases do not depend on
    // when the test runs.
    const auto now = static_cast<std::int64_t>(shanghaiTime(2026, 12, 12, 10, 0, 0));
    kit::RunLoop::main().useManualClock(double(now));

    auto r = reply({{"replytime", std::to_string(now - 5 * 60)}});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->createTimeStr(), "5分钟前");

    // setReplytime works out the phrase again against the current clock at the moment it is
    // called.
    r->setReplytime(std::to_string(now - 3 * 3600));
    EXPECT_EQ(r->createTimeStr(), "3小时前");

    // The archive keeps the phrase it was read with.
    kit::RunLoop::main().advance(3600);
    // An hour later the restored reply still shows the earlier phrase, so the phrase is stored
    // state and is not recomputed on reading.
    auto restored = TLModel::unarchive<TLReplyModel>(r->archive());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->createTimeStr(), "3小时前");
    EXPECT_TRUE(restored->isEqual(*r));
}
