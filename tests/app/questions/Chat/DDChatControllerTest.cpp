/*
 * Checks the chat screen as a whole: the load request and the rows it yields, and a failed load.
 * It also covers how each role variant sets up its input bar, which side each row stands on for
 * different viewers, and the delayed scroll to the end. The rest covers layout with the keyboard
 * up, release of a screen popped during its load, and copying a message from the long-press menu.
 * Each table-driven case opens its screen, checks it, then pops it and runs until idle, so the
 * next case starts from the bare root.
 */
#include "tests/app/questions/Chat/ChatFixture.h"

#include "kit/ui/Pasteboard.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/MenuController.h"

#include <functional>
#include <vector>

namespace {

class ChatScreenTest : public ChatFixture {
protected:
    // For each shown row: true when it stands on the own side (right).
    static std::vector<bool> ownSides(DDChatController& screen)
    {
        std::vector<bool> sides;
        // A row counts as the viewer's own exactly when its view is a DDChatMCell.
        for (const auto& cell : screen.tableView()->visibleCells())
            sides.push_back(std::dynamic_pointer_cast<DDChatMCell>(cell) != nullptr);
        return sides;
    }
};

} // namespace

TEST_F(ChatScreenTest, LoadAsksForTheWholeConversationAndShowsItsRows)
{
    auto screen = open<DDChatController>();
    auto asked = service.lastRequest("/question/chatn");
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->field("qid"), "77");
    EXPECT_EQ(asked->field("ruid"), "2");
    // pn and rn both 0 ask for the whole conversation rather than a page.
    EXPECT_EQ(asked->field("pn"), "0");
    EXPECT_EQ(asked->field("rn"), "0");
    EXPECT_EQ(screen->title(), "问答");
    ASSERT_TRUE(screen->model());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(findOnScreen("叶子发黄怎么办"));
    EXPECT_TRUE(findOnScreen("先看根部"));
    EXPECT_FALSE(stack->navigationBar().isTranslucent());
}

TEST_F(ChatScreenTest, LoadFailureShowsTheErrorOverAnEmptyTable)
{
    // errNo 3 with an empty errmsg, for which the overlay shows the app's own text for that code.
    service.answerJSON("/question/chatn", R"({"errNo":3,"errmsg":""})");
    auto screen = open<DDChatController>();
    EXPECT_FALSE(screen->model());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(kit::StatusOverlay::shared().isVisible());
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "用户未登录");
    EXPECT_EQ(requestsTo("/question/chatn"), 1u) << "no retry";
    EXPECT_FALSE(screen->tableView()->isHidden()) << "the loading state is over";
}

TEST_F(ChatScreenTest, EachRoleHasItsSendTitleAndTheOnlookerNoBar)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DDChatController>(ChatScreenTest&)> open;
        const char* title;
    };
    const Case cases[] = {
        {"plain", [](ChatScreenTest& t) { return t.open<DDChatController>(); }, "发送"},
        {"asker", [](ChatScreenTest& t) { return t.open<DDChatAskerController>(); }, "追问"},
        {"responder", [](ChatScreenTest& t) { return t.open<DDChatResponderController>(); }, "回答"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = c.open(*this);
        ASSERT_TRUE(screen->inputBar());
        EXPECT_EQ(screen->inputBar()->sendButton().titleForState(kit::ControlState::Normal), c.title);
        // A screen with a bar ends its table above the view's bottom, leaving room for the bar.
        EXPECT_LT(screen->tableView()->frame().maxY(), screen->view()->bounds().height());
        // Popping and running until idle returns the stack to its root before the next case.
        stack->popViewController(false);
        kit::testing::runUntilIdle();
    }

    auto onlooker = open<DDChatTollyController>();
    EXPECT_FALSE(onlooker->inputBar());
    EXPECT_TRUE(onlooker->isThirdPart());
    EXPECT_EQ(onlooker->tableView()->frame(), onlooker->view()->bounds()) << "the table reaches the bottom";
    EXPECT_EQ(onlooker->tableView()->numberOfRowsInSection(0), 2);
}

TEST_F(ChatScreenTest, SidesFollowTheViewer)
{
    // The asker's message first, then the answerer's.
    struct Case {
        int viewer; // 0: signed out
        bool askerScreen;
        std::vector<bool> own;
    };
    // Only the asker on the asker screen has the asker's message on the right; every other viewer,
    // signed in or out, sees the answerer's message there.
    const Case cases[] = {
        {1, true, {true, false}}, // the asker sees its own on the right
        {2, false, {false, true}}, // the answerer likewise
        {9, false, {false, true}}, // an onlooker: asker left, answerer right
        {0, false, {false, true}}, // signed out: the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewer);
        if (c.viewer)
            signIn(c.viewer);
        else
            DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        std::shared_ptr<DDChatController> screen;
        if (c.askerScreen)
            screen = open<DDChatAskerController>();
        else
            screen = open<DDChatTollyController>();
        EXPECT_EQ(ownSides(*screen), c.own);
        for (const auto& cell : screen->tableView()->visibleCells()) {
            auto row = std::static_pointer_cast<ZDChatBaseCell>(cell);
            // Checks the cell type against the layout: an avatar centred past half the row width
            // stands on the right.
            const bool right = row->avatarBtn().frame().midX() > row->bounds().width() / 2;
            EXPECT_EQ(right, std::dynamic_pointer_cast<DDChatMCell>(cell) != nullptr);
        }
        stack->popViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(ChatScreenTest, AskerAndResponderScrollToTheEndHalfASecondAfterTheLoad)
{
    std::string messages;
    // Thirty messages alternating between uids 1 and 2 make the content taller than the table, so
    // an end offset exists.
    for (int i = 0; i < 30; ++i)
        messages += (i ? "," : "") + chatMessage(i % 2 + 1, "第" + std::to_string(i) + "条", 1000 + i);
    service.answerJSON("/question/chatn", chatAnswer(messages));
    struct Case {
        const char* name;
        std::function<std::shared_ptr<DDChatController>(ChatScreenTest&)> open;
        bool scrolls;
    };
    const Case cases[] = {
        {"plain", [](ChatScreenTest& t) { return t.open<DDChatController>(); }, false},
        {"asker", [](ChatScreenTest& t) { return t.open<DDChatAskerController>(); }, true},
        {"responder", [](ChatScreenTest& t) { return t.open<DDChatResponderController>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = c.open(*this);
        auto& table = *screen->tableView();
        EXPECT_EQ(table.contentOffset().y, 0);
        // The 0.4 and then 0.1 seconds straddle the half-second delay, so a scroll that comes too
        // early or never comes fails.
        kit::testing::advance(0.4);
        EXPECT_EQ(table.contentOffset().y, 0) << "not before half a second";
        kit::testing::advance(0.1);
        settle();
        // The largest offset the table can reach: content height less the visible height.
        const double end = table.contentSize().height - table.bounds().height();
        ASSERT_GT(end, 0);
        // The plain screen stays at the top.
        EXPECT_DOUBLE_EQ(table.contentOffset().y, c.scrolls ? end : 0);
        stack->popViewController(false);
        kit::testing::runUntilIdle();
    }
}

// With the keyboard up the bar stands on it, the table ends at the bar and a conversation longer
// than the table shows its end; a short one stays where it is.
TEST_F(ChatScreenTest, TheKeyboardLiftsTheBarAndShowsTheEndOfALongConversation)
{
    struct Case {
        const char* name;
        int messages;
        bool scrolls;
    };
    // Thirty messages overflow the table once the keyboard shortens it; two do not.
    const Case cases[] = {{"long", 30, true}, {"short", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string messages;
        for (int i = 0; i < c.messages; ++i)
            messages += (i ? "," : "") + chatMessage(i % 2 + 1, "第" + std::to_string(i) + "条", 1000 + i);
        service.answerJSON("/question/chatn", chatAnswer(messages));
        auto screen = open<DDChatController>();
        auto& table = *screen->tableView();
        ASSERT_TRUE(screen->inputBar());
        kit::testing::tap(screen->inputBar()->textView());
        settle();
        ASSERT_TRUE(kit::Keyboard::shared().isVisible());
        auto& bar = *screen->inputBar();
        // The bar's frame in window coordinates (nullptr target) must end exactly where the
        // keyboard begins.
        EXPECT_DOUBLE_EQ(bar.convertRect(bar.bounds(), nullptr).maxY(), kit::Keyboard::shownFrame().minY());
        EXPECT_DOUBLE_EQ(table.frame().maxY(), bar.frame().minY());
        const double end = table.contentSize().height - table.bounds().height();
        // Two messages fit the shortened table and leave no positive end, so the offset stays at
        // 0.
        EXPECT_EQ(end > 0, c.scrolls);
        EXPECT_DOUBLE_EQ(table.contentOffset().y, c.scrolls ? end : 0);
        stack->popViewController(false);
        settle();
    }
}

TEST_F(ChatScreenTest, ScreenPoppedBeforeTheLoadAnswersIsSimplyGone)
{
    // The load never answers, so the pop happens while its request is still out.
    tillora::test::FakeAnswer never;
    never.mode = tillora::test::FakeAnswer::Mode::NeverAnswer;
    service.answer("/question/chatn", never);
    std::weak_ptr<DDChatController> gone;
    {
        // Only this scope and the stack hold the screen; a request left pending must not keep it
        // alive after both let go.
        auto screen = DDChatAskerController::initWithQid("77", "2");
        gone = screen;
        stack->pushViewController(screen, false);
        kit::testing::runUntilIdle();
        waitFor([&] { return requestsTo("/question/chatn") == 1; }, "the chat's load");
        stack->popViewController(false);
    }
    kit::testing::runUntilIdle();
    EXPECT_TRUE(gone.expired());
}

// Both sides' messages can be copied whole from the long-press menu; a touch beside it copies nothing.
TEST_F(ChatScreenTest, LongPressOnAMessageCopiesItsText)
{
    auto screen = open<DDChatController>();
    // Seeds the pasteboard, so a copy that changes nothing would show.
    kit::Pasteboard::general()->setString("earlier");
    for (const char* text : {"叶子发黄怎么办", "先看根部"}) {
        SCOPED_TRACE(text);
        auto message = findOnScreen(text);
        ASSERT_TRUE(message);
        // A 0.6-second press brings up the menu with its copy item.
        kit::testing::longPress(*message, 0.6);
        auto copy = findOnScreen("复制");
        ASSERT_TRUE(copy);
        kit::testing::tap(*copy);
        EXPECT_EQ(kit::Pasteboard::general()->string(), text);
        EXPECT_FALSE(findOnScreen("复制"));
    }

    kit::testing::longPress(*findOnScreen("先看根部"), 0.6);
    ASSERT_TRUE(findOnScreen("复制"));
    // A tap in the menu's window away from the menu only closes it: the pasteboard keeps the last
    // copy and the screen stays on top.
    kit::testing::tap(kit::MenuController::shared().window(), {20, 400});
    EXPECT_FALSE(findOnScreen("复制"));
    EXPECT_EQ(kit::Pasteboard::general()->string(), "先看根部");
    EXPECT_EQ(stack->topViewController(), screen.get()) << "the touch only closed the menu";
}
