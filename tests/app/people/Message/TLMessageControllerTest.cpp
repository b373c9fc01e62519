/*
 * Tests the shared message list screen against a fake service that answers the list, delete and
 * clear endpoints. The fixture builds a two-slot root tab bar with an empty home stack first and
 * the shared controller's navigation stack second. It signs in or out through the user manager,
 * whose announcements make the controller load or empty its list. The paging helpers from
 * PagedListFixture read the list through the table() and shownPage() overrides. Because the
 * controller is one instance for the whole process, SetUp and TearDown both announce a signed-out
 * user, so each test here starts and ends with no list.
 */
#include "app/people/Message/TLMessageController.h"

#include "app/Library/DDNavigationController.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDLoadMoreView.h"
#include "app/people/Message/TLMessageCell.h"
#include "app/people/Message/TLMessageModel.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/Alerts.h"
#include "tests/support/FakeService.h"
#include "tests/support/PagedListFixture.h"
#include "tests/support/ScreenFixture.h"
#include "tests/support/SwipeToDelete.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace messages {

using tillora::test::alertButton;
using tillora::test::kExchangeGuardSeconds;

// A page of `count` messages with ids from `firstId` on, each about question 30000 + id.
std::string messagePage(int firstId, int count, kit::Value fields = kit::Value::object())
{
    // Each message starts from fixed defaults, and the caller's fields then override them; e.g.
    // messagePage(5, 1, {{"type", 110}}) gives one message with id 5, extraId1 30005, extraId2 27
    // and type 110.
    kit::Value list = kit::Value::array();
    for (int id = firstId; id < firstId + count; ++id) {
        kit::Value message = {{"id", id}, {"type", 100}, {"extraId1", 30000 + id}, {"extraId2", 27},
            {"typeTitle", "新回答"}, {"title", "问题" + std::to_string(id)}, {"content", "消息" + std::to_string(id)},
            {"createtime", "1700000000"}};
        // update lets a case change only the keys it names, such as the type, and keep the rest.
        message.update(fields);
        list.push_back(message);
    }
    // errNo 0 is the success shape; the refusal answers below carry a non-zero errNo with an
    // errmsg instead.
    return kit::Value{{"errNo", 0}, {"list", list}}.dump();
}

// The controller shows a refusal's errmsg in the status overlay, which the tests wait for by that
// text.
const char* const kRefusal = R"({"errNo":7,"errmsg":"服务器忙"})";

class TLMessageControllerTest : public PagedListFixture {
protected:
    // Gives the base fixture the list endpoint that its paging helpers work with.
    TLMessageControllerTest() : PagedListFixture("/usermsg/list2") {}

    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The list is the process's one: it starts empty, as nobody is signed in.
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        // Home goes in slot 0 and the message stack in slot 1, matching showList's default index.
        tabs->setViewControllers({home, stack});
        RootTabBarController = tabs;
        // The default answer is three messages with ids 1 to 3; tests that need another page
        // register it before they sign in.
        service.answerJSON("/usermsg/list2", messagePage(1, 3));
    }

    void TearDown() override
    {
        // Signs out again so the shared controller carries no list into the next test, then runs
        // the queued work so nothing from this test fires later.
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        kit::testing::runUntilIdle();
    }

    // Signs in and waits for the first page it loads.
    void signIn()
    {
        // firstPage waits for the first page that the announcement triggers; a user with id 8 is
        // enough to count as signed in.
        firstPage([] {
            DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", 8}}));
        });
    }

    // The tabs on screen with the message list in front (or the home slot).
    void showList(std::size_t selected = 1)
    {
        // Index 0 keeps the message list off screen, which the push tests use to see the tab dot
        // being set.
        tabs->setSelectedIndex(selected);
        show(tabs);
        kit::testing::runUntilIdle();
    }

    // These hooks hand PagedListFixture the table it counts rows in and the current model, passed
    // as an opaque pointer so that the base needs no message types.
    kit::TableView& table() const override { return *messages->tableView(); }
    std::shared_ptr<const void> shownPage() const override { return messages->messageModel(); }
    // This can be non-zero while the view is still unloaded; it is zero when there is no model, as
    // after sign-out.
    std::size_t listed() const { return messages->messageModel() ? messages->messageModel()->list.size() : 0; }

    std::shared_ptr<TLMessageCell> row(int index) const
    {
        // Returns null when the row has no cell on screen or the cell is not a TLMessageCell.
        return std::dynamic_pointer_cast<TLMessageCell>(messages->tableView()->cellForRowAtIndexPath({0, index}));
    }

    void swipeDelete(int index)
    {
        auto cell = row(index);
        // The ASSERT only leaves this helper, so callers check the row count themselves
        // afterwards.
        ASSERT_NE(cell, nullptr);
        tillora::test::swipeToDelete(*cell);
    }

    void tapClear(const std::string& sheetTitle)
    {
        // The clear item is found by its visible text anywhere in the window.
        auto item = kit::testing::findViewByText(*window, "清空");
        ASSERT_NE(item, nullptr);
        kit::testing::tap(*item);
        kit::testing::advance(1); // the sheet slides up
        // The title picks the sheet's confirm or cancel button; a missing button fails with that
        // title.
        auto button = alertButton(sheetTitle);
        ASSERT_NE(button, nullptr) << sheetTitle;
        kit::testing::tap(*button);
    }

    // This is the process-wide instance, so its state persists between tests unless SetUp and
    // TearDown reset it.
    std::shared_ptr<TLMessageController> messages = TLMessageController::sharedMessageController();
    std::shared_ptr<kit::TabBarController> tabs = std::make_shared<kit::TabBarController>();
    std::shared_ptr<kit::NavigationController> home =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    // The list is the root of the second slot's stack, which is where tapped rows push the
    // question or chat screens.
    std::shared_ptr<kit::NavigationController> stack = DDNavigationController::initWithRootViewController(messages);
};

// Loading -----------------------------------------------------------------------------------------

TEST_F(TLMessageControllerTest, FollowsTheCurrentUser)
{
    // The shared accessor returns the same instance on every call.
    EXPECT_EQ(messages, TLMessageController::sharedMessageController());
    EXPECT_FALSE(messages->messageModel()) << "nobody signed in yet";
    EXPECT_TRUE(service.requests().empty());

    // Loaded before the tab is first opened: the rows show at once when it is.
    signIn();
    auto sent = service.requests("/usermsg/list2").at(0);
    EXPECT_EQ(sent.field("pn"), "0");
    EXPECT_EQ(sent.field("rn"), "20");
    ASSERT_EQ(listed(), 3u);
    // The list loads from the sign-in announcement alone, while the view has not yet been created.
    EXPECT_FALSE(messages->isViewLoaded());

    showList();
    EXPECT_EQ(messages->title(), "消息");
    EXPECT_FALSE(messages->hidesBottomBarWhenPushed());
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(row(1)->questionTitleLabel()->text(), "问题2");
    EXPECT_EQ(row(1)->questionContentLabel()->text(), "消息2");
    EXPECT_TRUE(messages->blankImageView()->isHidden());
    EXPECT_GT(messages->messageModel()->list[0]->cellHeight, 100) << "measured on the template row and kept";
    EXPECT_DOUBLE_EQ(row(0)->frame().height(), messages->messageModel()->list[0]->cellHeight);
    // A page of three leaves paging off; the page of eleven below turns it on.
    EXPECT_FALSE(footer()->enabled());

    // The same user announced again (a profile edit) loads the first page again.
    service.answerJSON("/usermsg/list2", messagePage(20, 11));
    // Announces the current user again without a new sign-in, which still reloads the first page.
    firstPage([] { DDUserManager::sharedInstance().triggerUserChangeKvo(); });
    EXPECT_EQ(rows(), 11);
    EXPECT_TRUE(footer()->enabled());

    DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
    // Sign-out empties the list synchronously: nothing is awaited before these checks, and no
    // third request is sent.
    EXPECT_FALSE(messages->messageModel()) << "sign-out empties the list";
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(messages->blankImageView()->isHidden());
    EXPECT_EQ(service.requests("/usermsg/list2").size(), 2u) << "sign-out asks for nothing";
}

TEST_F(TLMessageControllerTest, AnEmptyListShowsTheEmptyState)
{
    showList();
    auto blank = messages->blankImageView();
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->isHidden());
    EXPECT_NE(kit::testing::findViewByText(*window, "还没有任何消息"), nullptr);
    // The picture stands 70 above the middle of the screen, the text hangs 35 below its bottom.
    const kit::Rect picture = blank->convertRect(blank->bounds(), messages->view().get());
    // On a view 600 tall, for example, the middle is at 300, so the picture's middle must be at
    // 230.
    EXPECT_DOUBLE_EQ(picture.midY(), messages->view()->bounds().midY() - 70);
    EXPECT_DOUBLE_EQ(picture.midX(), messages->view()->bounds().midX());
    auto text = std::dynamic_pointer_cast<kit::Label>(kit::testing::findViewByText(*blank, "还没有任何消息"));
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->convertRect(text->bounds(), messages->view().get()).maxY(), picture.maxY() + 35);

    // An empty first page after sign-in keeps the empty state, unlike deleting the last row.
    service.answerJSON("/usermsg/list2", R"({"errNo":0,"list":[]})");
    signIn();
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(blank->isHidden());
}

TEST_F(TLMessageControllerTest, PagesTurnTheFooterOnAndOffByTheirSize)
{
    showList();
    expectPagingBySize(
        {
            {10, false, -1, false},
            {11, true, 5, true},
            {20, true, 0, false},
        },
        [](int firstId, int count) { return messagePage(firstId, count); },
        [&](const PagingCase& c) {
            // When a case takes a next page, its last id follows from nextPage; for nextPage 5 the
            // last listed id must be 104.
            if (c.nextPage > 0) {
                EXPECT_EQ(messages->messageModel()->list.back()->id, 100 + c.nextPage - 1);
            }
        });
}

TEST_F(TLMessageControllerTest, FailedPagesKeepTheListAndStopPaging)
{
    struct Case {
        const char* answer;
        const char* shown;
    };
    // Two kinds of failure are covered: a refusal, shown with its errmsg, and an answer with a
    // null id that cannot be mapped, shown with the local parse message.
    const Case cases[] = {
        {kRefusal, "服务器忙"},
        {R"({"errNo":0,"list":[{"id":1},{"id":null}]})", "本地数据解析错误!"},
    };
    service.answerJSON("/usermsg/list2", messagePage(1, 12));
    showList();
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        service.answerJSON("/usermsg/list2", c.answer);
        // pull asks for the first page again; when it fails, the twelve rows already listed stay.
        pull();
        waitForOverlay(c.shown);
        EXPECT_EQ(rows(), 12) << "a failed first page leaves the list";
        EXPECT_FALSE(footer()->enabled());
        // Dismissing here lets the next waitForOverlay see the next message rather than this one.
        kit::StatusOverlay::shared().dismiss();

        // A next page that fails leaves the footer off until the next first page.
        service.answerJSON("/usermsg/list2", messagePage(1, 12));
        firstPage([&] { pull(); });
        ASSERT_TRUE(footer()->enabled());
        service.answerJSON("/usermsg/list2", c.answer);
        nextPage();
        waitForOverlay(c.shown);
        EXPECT_EQ(rows(), 12);
        EXPECT_FALSE(footer()->enabled());
        kit::StatusOverlay::shared().dismiss();
    }
}

// Opening a message ---------------------------------------------------------------------------------

TEST_F(TLMessageControllerTest, ARowOpensTheQuestionOrTheConversationOfItsKind)
{
    enum class Opens { Nothing, Question, Conversation };
    struct Case {
        int type;
        Opens opens;
    };
    // Types 100, 111 and 118 push the question screen, 101 and 119 push the chat, and the others
    // push nothing. Each case loads a one-message page with id 5, so extraId1 is 30005 and
    // extraId2 is 27.
    const Case cases[] = {
        {100, Opens::Question},
        {111, Opens::Question},
        {118, Opens::Question},
        {101, Opens::Conversation},
        {119, Opens::Conversation},
        {110, Opens::Nothing},
        {0, Opens::Nothing},
        {120, Opens::Nothing},
    };
    showList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        service.answerJSON("/usermsg/list2", messagePage(5, 1, {{"type", c.type}}));
        signIn();
        ASSERT_EQ(rows(), 1);
        kit::testing::tap(*row(0));
        // Waits past the push transition before reading the top of the stack.
        kit::testing::advance(kit::TransitionDuration + 0.05);
        EXPECT_EQ(messages->tableView()->indexPathForSelectedRow(), std::nullopt) << "the row does not stay selected";
        auto* top = stack->topViewController();
        switch (c.opens) {
        case Opens::Question: {
            auto* question = dynamic_cast<DDQbController*>(top);
            ASSERT_NE(question, nullptr);
            EXPECT_EQ(question->qid(), kit::Value(30005)) << "the question id as a number";
            break;
        }
        case Opens::Conversation: {
            auto* chat = dynamic_cast<DDChatController*>(top);
            ASSERT_NE(chat, nullptr);
            // The chat gets both ids as strings: extraId1 as qid and extraId2 as ruid.
            EXPECT_EQ(chat->qid(), "30005");
            EXPECT_EQ(chat->ruid(), "27");
            break;
        }
        case Opens::Nothing:
            EXPECT_EQ(top, messages.get());
            break;
        }
        // Pops without animation so the next case starts with the list on top.
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

// Deleting and clearing -----------------------------------------------------------------------------

TEST_F(TLMessageControllerTest, SwipingDeletesAMessageAndAFailedDeleteBringsItBack)
{
    service.answerJSON("/usermsg/list2", messagePage(1, 3));
    service.answerJSON("/usermsg/submit/del", R"({"errNo":0})");
    showList();
    signIn();

    // Deleting row 1 removes id 2 locally, so the former third row moves up before any answer.
    swipeDelete(1);
    EXPECT_EQ(rows(), 2) << "gone at once, before the service answers";
    EXPECT_EQ(row(1)->questionTitleLabel()->text(), "问题3");
    waitForRequests("/usermsg/submit/del", 1);
    // The delete request names the message by its id field.
    EXPECT_EQ(service.requests("/usermsg/submit/del").at(0).field("id"), "2");
    EXPECT_EQ(rows(), 2);

    service.answerJSON("/usermsg/submit/del", kRefusal);
    // Holding the answer lets the test see the row already gone while the delete is still out.
    service.hold("/usermsg/submit/del");
    swipeDelete(0);
    EXPECT_EQ(rows(), 1);
    service.release("/usermsg/submit/del");
    waitForOverlay("服务器忙");
    ASSERT_EQ(rows(), 2) << "the message is back at its place";
    EXPECT_EQ(row(0)->questionTitleLabel()->text(), "问题1");
    EXPECT_EQ(row(1)->questionTitleLabel()->text(), "问题3");
}

TEST_F(TLMessageControllerTest, DeletingTheLastMessageLeavesAnEmptyTableWithoutTheEmptyState)
{
    service.answerJSON("/usermsg/list2", messagePage(1, 1));
    service.answerJSON("/usermsg/submit/del", R"({"errNo":0})");
    showList();
    signIn();
    swipeDelete(0);
    waitForRequests("/usermsg/submit/del", 1);
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(messages->blankImageView()->isHidden()) << "until the next load, clear or sign-out";
}

TEST_F(TLMessageControllerTest, AFailedDeleteDoesNotReturnIntoAListReloadedMeanwhile)
{
    service.answerJSON("/usermsg/list2", messagePage(1, 5));
    service.answerJSON("/usermsg/submit/del", kRefusal);
    service.hold("/usermsg/submit/del");
    showList();
    signIn();
    // Row 3 is id 4; its refused delete is held while the list is reloaded.
    swipeDelete(3);
    ASSERT_EQ(rows(), 4);

    // A pull brings a shorter list while the delete is out; the message is in it if it is still there.
    service.answerJSON("/usermsg/list2", messagePage(1, 2));
    firstPage([&] { pull(); });
    ASSERT_EQ(rows(), 2);

    service.release("/usermsg/submit/del");
    waitForOverlay("服务器忙");
    // The reload lists only ids 1 and 2, and the refused id 4 is not put back into it.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(listed(), 2u);
}

TEST_F(TLMessageControllerTest, AFailedDeleteReturnsAtMostAtTheEndOfAShortenedList)
{
    service.answerJSON("/usermsg/list2", messagePage(1, 3));
    service.answerJSON("/usermsg/submit/del", kRefusal);
    service.answerJSON("/usermsg/submit/clear", R"({"errNo":0})");
    service.hold("/usermsg/submit/del");
    showList();
    signIn();
    // Row 2 is id 3, the last of three.
    swipeDelete(2);
    // Cleared while the delete is out: the same list, now empty.
    tapClear("清除消息");
    waitFor([&] { return rows() == 0; }, "the clear");

    service.release("/usermsg/submit/del");
    waitForOverlay("服务器忙");
    // The clear emptied the list, so the refused message comes back at index 0, the end of the
    // list now, and not at its old index 2.
    ASSERT_EQ(rows(), 1);
    EXPECT_EQ(row(0)->questionTitleLabel()->text(), "问题3");
}

TEST_F(TLMessageControllerTest, ClearingAsksFirstThenEmptiesTheList)
{
    showList();
    // Nothing to clear: no sheet.
    auto item = kit::testing::findViewByText(*window, "清空");
    ASSERT_NE(item, nullptr);
    // With no messages, tapping clear opens no sheet.
    kit::testing::tap(*item);
    kit::testing::advance(1);
    EXPECT_EQ(alertButton("清除消息"), nullptr);

    signIn();
    service.answerJSON("/usermsg/submit/clear", R"({"errNo":0})");
    // Cancelling sends no clear and keeps all three rows.
    tapClear("取消");
    kit::testing::runUntilIdle();
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(service.requests("/usermsg/submit/clear").empty());

    service.hold("/usermsg/submit/clear");
    tapClear("清除消息");
    // While the clear is held, the overlay shows a spinner.
    EXPECT_TRUE(kit::StatusOverlay::shared().isVisible());
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Spinner);
    service.release("/usermsg/submit/clear");
    waitFor([] { return !kit::StatusOverlay::shared().isVisible(); }, "the clear");
    EXPECT_EQ(rows(), 0);
    // A successful clear shows the empty state, unlike deleting the last row one by one.
    EXPECT_FALSE(messages->blankImageView()->isHidden());
}

TEST_F(TLMessageControllerTest, ASecondClearWhileOneIsOutSendsNothing)
{
    service.answerJSON("/usermsg/submit/clear", R"({"errNo":0})");
    service.hold("/usermsg/submit/clear");
    showList();
    signIn();
    tapClear("清除消息");
    // Waits until the first clear has really been sent before trying a second one.
    waitFor([&] { return service.requests("/usermsg/submit/clear").size() == 1; }, "the clear");
    tapClear("清除消息");
    kit::testing::runUntilIdle();
    service.release("/usermsg/submit/clear");
    waitFor([] { return !kit::StatusOverlay::shared().isVisible(); }, "the clear");
    service.release("/usermsg/submit/clear"); // a second clear, had one gone out
    // Comparing answered with sent requests makes sure that a second clear, if one had been sent,
    // is counted before the final check.
    waitFor(
        [&] { return service.answered("/usermsg/submit/clear") == service.requests("/usermsg/submit/clear").size(); },
        "every clear answered");
    EXPECT_EQ(service.requests("/usermsg/submit/clear").size(), 1u);
    EXPECT_EQ(rows(), 0);
}

TEST_F(TLMessageControllerTest, AFailedClearKeepsEveryMessage)
{
    service.answerJSON("/usermsg/submit/clear", kRefusal);
    showList();
    signIn();
    tapClear("清除消息");
    waitForOverlay("服务器忙");
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(rows(), 3);
    EXPECT_TRUE(messages->blankImageView()->isHidden());
}

TEST_F(TLMessageControllerTest, EmptyingTheListTurnsPagingOff)
{
    struct Case {
        const char* name;
        std::function<void()> empty;
    };
    // These are three ways to empty a first page of eleven, each of which must also turn paging
    // off.
    const Case cases[] = {
        {"清空",
            [&] {
                tapClear("清除消息");
                waitFor([] { return !kit::StatusOverlay::shared().isVisible(); }, "the clear");
            }},
        {"deleting every message",
            [&] {
                while (rows() > 0)
                    swipeDelete(0);
                // All eleven deletes must be answered before the footer is checked.
                waitFor([&] { return service.answered("/usermsg/submit/del") == 11; }, "the deletes");
            }},
        {"signing out", [] { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }},
    };
    service.answerJSON("/usermsg/list2", messagePage(1, 11));
    service.answerJSON("/usermsg/submit/clear", R"({"errNo":0})");
    service.answerJSON("/usermsg/submit/del", R"({"errNo":0})");
    showList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case signs in again, which reloads the eleven-message page registered above.
        signIn();
        ASSERT_TRUE(footer()->enabled()) << "a first page of 11 pages on";
        c.empty();
        kit::testing::runUntilIdle();
        EXPECT_EQ(rows(), 0);
        EXPECT_FALSE(footer()->enabled());
        EXPECT_TRUE(footer()->isHidden()) << "no spinner over the empty list";
    }
}

// Push messages -----------------------------------------------------------------------------------

TEST_F(TLMessageControllerTest, PushMessagesReloadAndSetTheMessageDot)
{
    struct Case {
        const char* payload;
        bool reloads;
        bool dotHidden;
    };
    // An absent mt, 0 or 1 (as number or text) reloads; any mt from 1 up hides the dot, and an
    // absent mt or 0 shows it; 2 and "7" do neither reload.
    const Case cases[] = {
        {R"({})", true, false},
        {R"({"mt":0})", true, false},
        {R"({"mt":"1"})", true, true},
        {R"({"mt":1})", true, true},
        {R"({"mt":2})", false, true},
        {R"({"mt":"7"})", false, true},
    };
    showList(0);
    signIn();
    auto dot = DDRedDotManager::sharedManager().msgTabRedDot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const size_t before = service.requests("/usermsg/list2").size();
        // Starting the dot in the opposite state proves that the push itself set it.
        dot->setHidden(!c.dotHidden);
        messages->didReceiveRemotNotificationWithInfo(kit::Value::parse(c.payload));
        EXPECT_EQ(dot->isHidden(), c.dotHidden);
        // A reload of our own follows as a marker: the count shows whether the push asked too. It
        // replaces the push's load, so it waits until that one has been sent.
        waitForRequests("/usermsg/list2", before + c.reloads);
        messages->loadMsgList();
        waitForRequests("/usermsg/list2", before + 1 + c.reloads);
        // Exact equality rules out a late extra load from the push.
        EXPECT_EQ(service.requests("/usermsg/list2").size(), before + 1 + c.reloads);
    }
}

TEST_F(TLMessageControllerTest, APushReloadsTheListInFrontAndLeavesTheDotAlone)
{
    // With the list in front, a push reloads it and leaves the hidden dot hidden.
    showList(1);
    signIn();
    service.answerJSON("/usermsg/list2", messagePage(1, 4));
    auto dot = DDRedDotManager::sharedManager().msgTabRedDot();
    dot->setHidden(true);
    messages->didReceiveRemotNotificationWithInfo(kit::Value::parse(R"({"mt":0})"));
    EXPECT_TRUE(dot->isHidden());
    waitFor([&] { return rows() == 4; }, "the reloaded list");
}

TEST_F(TLMessageControllerTest, APushForASignedOutDeviceStillAsksAndShowsTheRefusal)
{
    showList(0);
    service.answerJSON("/usermsg/list2", R"({"errNo":100101,"errmsg":"请先登录"})");
    auto dot = DDRedDotManager::sharedManager().msgTabRedDot();
    dot->setHidden(true);
    // There is no sign-in here, yet the push still shows the dot, asks for the list and shows the
    // refusal as an error, with nothing listed.
    messages->didReceiveRemotNotificationWithInfo(kit::Value::parse(R"({"mt":0})"));
    EXPECT_FALSE(dot->isHidden()) << "the dot still tells of the message";
    waitForRequests("/usermsg/list2", 1);
    waitForOverlay("请先登录");
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Error);
    EXPECT_EQ(listed(), 0u);
}

} // namespace messages
