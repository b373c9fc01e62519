// One expert's way through a question on the demo service, screen by screen: open it, agree with an
// answer, answer it in the answerer's conversation with a text and a picture, and find both on the
// service afterwards.
#include "tests/tools/DemoServiceFixture.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Detail/DDQbController.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/questions/Model/DDChatModel.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/InputBar.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

namespace {

using QuestionJourneyTest = TabsJourneyTest;

TEST_F(QuestionJourneyTest, AnExpertAgreesAnswersAndSendsATextAndAPicture)
{
    signIn("13900002003", "tillora2003");
    DDUserManager::sharedInstance().triggerUserKovWithUser(
        TLModel::modelOfClass<DDUser>({{"id", 2003}, {"name", "陈志强"}}));

    auto detail = DDQbController::initWithQid("30032");
    stack->pushViewController(detail, false);
    ASSERT_TRUE(waitFor([&] { return detail->tableView()->numberOfRowsInSection(0) == 2; }));
    kit::testing::runUntilIdle();

    // Agreeing with the newest answer (one agreement so far) counts this one too.
    auto& table = *detail->tableView();
    table.setContentOffset({0, table.contentSize().height - table.bounds().height()});
    kit::testing::runUntilIdle();
    tapText("  同意  (1)");
    tapText("确认");
    ASSERT_TRUE(waitFor([] { return kit::findTextOnScreen("  同意  (2)") != nullptr; }));

    // Answering a question without the one-shot form opens the answerer's own conversation.
    tapText(" 我来回答");
    auto* chat = dynamic_cast<DDChatResponderController*>(stack->topViewController());
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(waitFor([&] { return chat->model() != nullptr; }));
    kit::testing::runUntilIdle();

    chat->inputBar()->setText("  先排水，再喷三环唑。\n");
    kit::testing::tap(chat->inputBar()->sendButton());
    auto leaf = std::make_shared<kit::Image>(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            leaf->setPixel(x, y, {40, 160, 60, 255});
    chat->postImg(leaf);
    const auto& rows = chat->model()->tableData;
    ASSERT_TRUE(waitFor([&] { return rows.size() == 2 && !rows[0]->sending && !rows[1]->sending; }));
    kit::testing::runUntilIdle();
    EXPECT_EQ(rows[0]->type, 0u);
    EXPECT_EQ(rows[0]->content, "先排水，再喷三环唑。");
    EXPECT_EQ(rows[1]->type, 1u);
    EXPECT_FALSE(rows[0]->opposite || rows[1]->opposite) << "both on the own side";
    EXPECT_NE(kit::findTextOnScreen("先排水，再喷三环唑。"), nullptr);

    // The service keeps both: the text made a new answer, the picture follows it.
    kit::Value conversation =
        payload("/question/chatn", {{"qid", "30032"}, {"ruid", "2003"}, {"pn", "0"}, {"rn", "0"}});
    ASSERT_EQ(conversation["list"].size(), 2u);
    EXPECT_EQ(conversation["list"][0]["content"], "先排水，再喷三环唑。");
    EXPECT_EQ(conversation["list"][1]["picThumbs"].size(), 1u);
}

} // namespace
