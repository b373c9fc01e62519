/*
 * Tests how DDChatModel turns a mapped conversation into table rows. conversation() maps an asker,
 * a replier and a message list; message() builds one message whose isreply picks the sender;
 * describe() prints tableData as one string per row. The tests cover time separator rows, text and
 * picture rows, which side each row sits on for the signed-in viewer, when rows are built, and row
 * heights. SignedIn keeps a user signed in for its lifetime and signs out when destroyed.
 */
#include "app/questions/Model/DDChatModel.h"

#include <gtest/gtest.h>

#include "app/Library/Category/NSDate+DD.h"
#include "app/Library/Category/NSString+Measure.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/questions/Model/DDQReply.h"

namespace {

constexpr std::int64_t kAsker = 11;
constexpr std::int64_t kReplier = 22;

// A conversation answer between asker 11 and replier 22 with the given messages.
std::shared_ptr<DDChatModel> conversation(const std::vector<kit::Value>& list)
{
    // The replier's id is given as a string while the asker's is a number; rows still take
    // kReplier as their uid.
    kit::Value answer = {
        {"asker", {{"id", kAsker}, {"name", "老王"}, {"portraitThumb", "http://img/a.jpg"}}},
        {"replier", {{"id", std::to_string(kReplier)}, {"name", "农技员"}, {"portraitThumb", "http://img/r.jpg"}}},
        {"list", kit::Value(list)},
    };
    return TLModel::modelOfClass<DDChatModel>(answer);
}

kit::Value message(std::int64_t isreply, const char* content, std::int64_t sendtime)
{
    // isreply 1 makes the sender the replier and 0 the asker; sendtime is sent as a string.
    return {{"isreply", isreply}, {"uid", isreply ? kReplier : kAsker}, {"content", content},
        {"sendtime", std::to_string(sendtime)}};
}

// One line per row: "T <time>", "text <content>" or "pic <thumb> <full>".
std::vector<std::string> describe(const DDChatModel& chat)
{
    std::vector<std::string> rows;
    // Time rows print their timeDateStr; non-text rows print the thumb and the full-size URL.
    for (const auto& row : chat.tableData) {
        if (row->isTimeType)
            rows.push_back("T " + row->timeDateStr);
        else if (row->type == DDChatCellModel::Text)
            rows.push_back("text " + row->content);
        else
            rows.push_back("pic " + row->imgUrl + " " + row->fullSizeImgUrl);
    }
    return rows;
}

class SignedIn {
public:
    explicit SignedIn(std::int64_t uid)
    {
        auto user = std::make_shared<DDUser>();
        user->id = uid;
        DDUserManager::sharedInstance().triggerUserKovWithUser(user);
    }
    // Signing out on destruction makes the next case start signed out.
    ~SignedIn() { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }
};

} // namespace

TEST(DDChatModel, TimeRowsStandBetweenMessagesMoreThanTenMinutesApart)
{
    // The gaps are 500, 601 and 600 seconds. Only the 601-second gap gets a time row, so the
    // messages must be more than 600 seconds apart.
    auto chat = conversation(
        {message(0, "叶子发黄", 1000), message(1, "缺氮", 1500), message(0, "谢谢", 2101), message(1, "不客气", 2701)});
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(describe(*chat),
        (std::vector<std::string>{"text 叶子发黄", "text 缺氮", "T " + NSDate::dd_timeChatStrWithTimeStamp(2101),
            "text 谢谢", "text 不客气"}));

    // Falling times give negative gaps, so no time rows appear, and the rows keep list order.
    auto newestFirst = conversation({message(0, "c", 5000), message(1, "b", 3000), message(0, "a", 1000)});
    EXPECT_EQ(describe(*newestFirst), (std::vector<std::string>{"text c", "text b", "text a"}));
}

TEST(DDChatModel, MessagesBecomeTextAndPictureRows)
{
    kit::Value pictures = message(1, "看图", 100);
    pictures["picThumbs"] = {"t1", "t2"};
    pictures["picUrls"] = {"u1", "u2"};
    kit::Value shortUrls = message(0, "", 200);
    shortUrls["picThumbs"] = {"t3", "t4"};
    // Two thumbs but one full URL: the second picture row uses its own thumb as its full URL (pic
    // t4 t4).
    shortUrls["picUrls"] = {"u3"};
    // The message at 150 has no content and no pictures. The final message is a single space,
    // which still counts as content and gets a text row.
    auto chat = conversation({pictures, message(0, "", 150), shortUrls, message(1, " ", 2000)});
    ASSERT_NE(chat, nullptr);
    // The empty message gives no rows but still counts as the previous time: 2000 - 200 makes a separator.
    EXPECT_EQ(describe(*chat),
        (std::vector<std::string>{"text 看图", "pic t1 u1", "pic t2 u2", "pic t3 u3", "pic t4 t4",
            "T " + NSDate::dd_timeChatStrWithTimeStamp(2000), "text  "}));
    // Row 1 is the first picture of the replier's message. It takes the replier's avatar, name and
    // id, and points back weakly to the message it came from.
    const auto& first = *chat->tableData[1];
    EXPECT_EQ(first.avatar, "http://img/r.jpg");
    EXPECT_EQ(first.uName, "农技员");
    EXPECT_EQ(first.uid, kReplier);
    EXPECT_EQ(first.reply.lock(), chat->list()[0]);
    // Row 3 comes from the asker's message, so it shows the asker's avatar.
    EXPECT_EQ(chat->tableData[3]->avatar, "http://img/a.jpg");
}

TEST(DDChatModel, SidesFollowTheViewer)
{
    std::vector<kit::Value> list = {message(0, "问", 10), message(1, "答", 20)};
    struct Case {
        std::optional<std::int64_t> viewer;
        bool askerOpposite;
        bool replierOpposite;
    } cases[] = {
        {kAsker, false, true},
        {kReplier, true, false},
        {99, true, false},
        {std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        // The optional keeps a user signed in only for this iteration.
        std::optional<SignedIn> signedIn;
        if (c.viewer)
            signedIn.emplace(*c.viewer);
        auto chat = conversation(list);
        ASSERT_EQ(chat->tableData.size(), 2u);
        EXPECT_EQ(chat->tableData[0]->opposite, c.askerOpposite) << c.viewer.value_or(0);
        EXPECT_EQ(chat->tableData[1]->opposite, c.replierOpposite) << c.viewer.value_or(0);
    }
}

TEST(DDChatModel, RowsAreBuiltOnceBothUsersAndTheListAreThere)
{
    kit::Value noReplier = {{"asker", {{"id", kAsker}}}, {"list", kit::Value::array({message(0, "在吗", 1)})}};
    auto chat = TLModel::modelOfClass<DDChatModel>(noReplier);
    ASSERT_NE(chat, nullptr);
    // Without a replier, no rows are built.
    EXPECT_TRUE(chat->tableData.empty());

    // Setting the replier completes the data and builds the rows.
    chat->setReplier(std::make_shared<DDUser>());
    EXPECT_EQ(describe(*chat), (std::vector<std::string>{"text 在吗"}));
    // Setting the asker again rebuilds the rows from scratch, so the row count stays at one.
    chat->setAsker(chat->asker());
    EXPECT_EQ(describe(*chat), (std::vector<std::string>{"text 在吗"})) << "rebuilt, not appended";
}

TEST(DDChatModel, RowHeights)
{
    std::string longText;
    for (int i = 0; i < 20; ++i)
        longText += "叶子发黄打卷怎么办";
    // The messages are 1000 seconds apart, so a time row sits between them: text, time, long text.
    auto chat = conversation({message(0, "一", 0), message(1, longText.c_str(), 1000)});
    kit::Value picture = message(0, "", 0);
    picture["picThumbs"] = kit::Value::array({"t"});
    auto pictures = conversation({picture});
    ASSERT_NE(pictures, nullptr);
    ASSERT_EQ(chat->tableData.size(), 3u);
    const double width = 375;
    auto font = UIFont::customFontOfSize(15);

    auto& oneLine = *chat->tableData[0];
    // A one-line text row is one line height plus 1 + 20 + 10.
    EXPECT_DOUBLE_EQ(oneLine.rowHeight(width), font.lineHeight() + 1 + 20 + 10);
    // A time row is 30 high.
    EXPECT_DOUBLE_EQ(chat->tableData[1]->rowHeight(width), 30);
    auto& long_ = *chat->tableData[2];
    // Text is measured against the width minus 150, which is 225 for 375, and the row adds 30 to
    // that.
    double measured = NSString::sizeWithMaxWidth(long_.content, width - 150, font).height;
    ASSERT_GT(measured, 2 * font.lineHeight());
    EXPECT_DOUBLE_EQ(long_.rowHeight(width), measured + 30);
    // A second call at another width returns the kept height.
    EXPECT_DOUBLE_EQ(long_.rowHeight(320), measured + 30) << "measured once, then kept";
    // A picture row is 110 high.
    EXPECT_DOUBLE_EQ(pictures->tableData[0]->rowHeight(width), 110);
}
