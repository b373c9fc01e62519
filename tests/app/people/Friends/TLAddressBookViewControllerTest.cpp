/*
 * Drives the address-book screen end to end over a fake service. SetUp writes a five-card book to
 * the local address-book file, signs in a user with an invitation code, shows a navigation stack
 * and sets default answers for the contacts upload and for follows. Each test then pushes a fresh
 * TLAddressBookViewController with open(), which reads the book, uploads its numbers and merges
 * the answer into sectioned records. Through those records the tests check ordering, matching,
 * permission handling, follows, SMS invitations, search and row layout. The last two tests lay out
 * a TLAddressFriendCell by itself in a bare window.
 */
#include "app/people/Friends/TLAddressBookViewController.h"

#include "app/Library/Category/UIScrollView+DDRefresh.h"
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDRoundAvatarView.h"
#include "app/people/Friends/TLContactInfo.h"
#include "app/people/PeopleScreens.h"
#include "kit/device/AddressBook.h"
#include "kit/device/JsonLines.h"
#include "kit/graphics/Utf16.h"
#include "kit/media/MessageComposeViewController.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/PullToRefreshView.h"
#include "kit/ui/Screen.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <fstream>
#include <thread>

namespace addressbook {

using tillora::test::kExchangeGuardSeconds;

// Two cards spell their numbers with punctuation; the upload sends digits only, as kSent shows for
// the first and last card.
constexpr const char* kBook = "BEGIN:VCARD\nVERSION:3.0\nFN:张三\nTEL:138-0013-8000\nEND:VCARD\n"
                              "BEGIN:VCARD\nVERSION:3.0\nFN:Lily\nTEL:13600000000\nEND:VCARD\n"
                              "BEGIN:VCARD\nVERSION:3.0\nFN:李四\nTEL:13700000000\nEND:VCARD\n"
                              "BEGIN:VCARD\nVERSION:3.0\nFN:阿姨\nTEL:13900000000\nEND:VCARD\n"
                              "BEGIN:VCARD\nVERSION:3.0\nFN:王五\nTEL:(010) 1234-5678\nEND:VCARD\n";
// Display order: 阿姨 (A), 李四 and Lily (L), 王五 (W), 张三 (Z).
constexpr const char* kSent = "13900000000,13700000000,13600000000,01012345678,13800138000";

// Builds one entry of the contacts answer; an empty name leaves the row without a subtitle, and
// portraitThumb is always empty so no picture is loaded.
kit::Value entry(const char* phone, int rel, int id, const char* name = "")
{
    return {{"phone", phone}, {"rel", rel}, {"id", id}, {"name", name}, {"portraitThumb", ""}};
}

// Wraps the data in a success envelope (errNo 0), the shape every faked answer here takes unless a
// test wants a failure.
std::string answerOf(kit::Value data)
{
    return kit::Value{{"errNo", 0}, {"data", std::move(data)}}.dump();
}

// A book that holds the access answer until the test gives it, and notes the thread that reads it.
class HeldBook : public kit::AddressBook {
public:
    // Reporting NotDetermined makes the screen ask for access rather than read the book straight
    // away.
    kit::Authorization authorizationStatus() override { return kit::Authorization::NotDetermined; }
    // Keeps the callback without calling it, so the test decides when, and how, the person
    // answers.
    void requestAccess(std::function<void(bool)> done, kit::DispatchQueue*) override { pending = std::move(done); }
    std::vector<kit::Contact> people() override
    {
        // Recorded before `read` is set, so a test that waits on `read` sees the thread flag
        // already written.
        readOnMainThread = kit::RunLoop::main().isCurrentThread();
        read = true;
        return {{"阿姨", "", "", {"13900000000"}}};
    }

    std::function<void(bool)> pending;
    std::atomic<bool> read{false};
    std::atomic<bool> readOnMainThread{false};
};

class AddressBookScreenTest : public ServiceScreenFixture {
protected:
    void SetUp() override
    {
        // The people screens are registered before the fixture's own SetUp, so they are known by
        // the time it runs.
        registerPeopleScreens();
        ScreenFixture::SetUp();
        // Overwrites the local book with kBook for each test; a test that needs other cards
        // rewrites the same file.
        std::ofstream(kit::LocalAddressBook::file(), std::ios::binary) << kBook;
        // The signed-in user's code, DS1001, is what the invitation text later carries.
        DDUserManager::sharedInstance().triggerUserKovWithUser(
            TLModel::modelOfClass<DDUser>({{"id", "1001"}, {"mycode", "DS1001"}}));
        show(stack);
        // The entries are in another order than the numbers are sent, and their rel values are 1,
        // 3, 4, 5 and 0. This lets one load show each relation and proves matching by number
        // rather than by position.
        service.answerJSON("/friends/submit/contacts",
            answerOf({entry("13700000000", 1, 2001, "李建国"), entry("13900000000", 3, 2002, "王秀兰"),
                entry("13800138000", 4, 2003, "陈志强"), entry("01012345678", 5, 0), entry("13600000000", 0, 0)}));
        service.answerJSON("/friends/submit/follow", R"({"errNo":0})");
    }

    void open()
    {
        // A new screen each time, so a loop that pops and reopens starts from an empty state.
        screen = std::make_shared<TLAddressBookViewController>();
        stack->pushViewController(screen, false);
        kit::testing::runUntilIdle();
    }

    // Opens the screen and waits until the answer has been matched and the list reloaded.
    void openAndLoad()
    {
        open();
        waitUntilLoaded();
    }

    void waitUntilLoaded()
    {
        // The request alone is not enough: the answer is merged asynchronously, so this also waits
        // until the sections are filled.
        waitForRequests("/friends/submit/contacts", 1);
        ASSERT_TRUE(
            kit::RunLoop::main().runUntil([&] { return !screen->friendModelArr().empty(); }, kExchangeGuardSeconds));
        settle();
    }

    kit::TableView& list() const { return *screen->contactTableView()->tableView(); }

    std::shared_ptr<TLAddressFriendCell> row(kit::TableView& table, kit::IndexPath path)
    {
        // Scrolls first so the row is on screen and the table has a cell to return for it.
        table.scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Top, false);
        kit::testing::runUntilIdle();
        return std::dynamic_pointer_cast<TLAddressFriendCell>(table.cellForRowAtIndexPath(path));
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        for (auto& section : screen->friendModelArr())
            for (auto& record : section)
                shown.push_back(record->name);
        return shown;
    }

    // Sets the bar's text and calls the delegate method directly, as typing would, then returns
    // the names in result order.
    std::vector<std::string> found(const std::string& text)
    {
        screen->contactsSearchBar()->setText(text);
        screen->searchBarTextDidChange(*screen->contactsSearchBar(), text);
        std::vector<std::string> names;
        for (auto& record : screen->searchResults())
            names.push_back(record->name);
        return names;
    }

    // Only the first pull-to-refresh header found among the list's subviews is looked at; with
    // none, the list is not refreshing.
    bool refreshing() const
    {
        for (auto& view : list().subviews())
            if (auto header = std::dynamic_pointer_cast<kit::PullToRefreshView>(view))
                return header->state() == kit::PullToRefreshState::Refreshing;
        return false;
    }

    std::shared_ptr<DDNavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<DDBaseViewController>());
    std::shared_ptr<TLAddressBookViewController> screen;
};

// 阿姨 is sent first but answered second, so a positional match would give it 李四's rel and uid.
TEST_F(AddressBookScreenTest, SendsEveryNumberInDisplayOrderAndMatchesTheAnswerByNumber)
{
    openAndLoad();
    auto sent = service.requests("/friends/submit/contacts");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("phone").value_or("?"), kSent);
    // The commas are percent-encoded as %2C in the form body.
    EXPECT_EQ(sent[0].body, "phone=13900000000%2C13700000000%2C13600000000%2C01012345678%2C13800138000");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(screen->indexArray(), (std::vector<std::string>{"A", "L", "W", "Z"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"阿姨", "李四", "Lily", "王五", "张三"}));
    // The answer came in another order than the numbers were sent: each entry finds its own number.
    auto& rows = screen->friendModelArr();
    // The answer's name becomes the subtitle and its rel 3 the relation of the A row.
    EXPECT_EQ(rows[0][0]->subTitle, "王秀兰");
    EXPECT_EQ(rows[0][0]->rel, TLContactFollowsMe);
    EXPECT_EQ(rows[1][0]->uid, 2001);
    // The W row gets rel 5 from the entry for 01012345678, the landline stripped of its brackets,
    // space and dash.
    EXPECT_EQ(rows[2][0]->rel, 5);
    EXPECT_EQ(rows[2][0]->tel, "01012345678");
    EXPECT_EQ(rows[2][0]->pinyin, "wangwu");
    // Z is section 25 of the collation, so sectionNumber keeps the collation's number and not the
    // row's position, which is 3.
    EXPECT_EQ(rows[3][0]->sectionNumber, 25) << "Z: the collation's section";
    EXPECT_EQ(list().numberOfSections(), 4);
    // The table's index titles are the same letters as indexArray.
    EXPECT_EQ(screen->sectionIndexTitles(list()), screen->indexArray());
    // The custom index view is expected to have zero height.
    EXPECT_EQ(screen->contactTableView()->tableViewIndex()->frame().height(), 0);
    EXPECT_FALSE(refreshing());
}

// Three answers are tried in turn: one entry only for 13800138000, an empty array, and a null
// value.
TEST_F(AddressBookScreenTest, AnAnswerWithFewerEntriesThanNumbersLeavesTheOthersAsNonUsers)
{
    for (auto data :
        {kit::Value::array({entry("13800138000", 2, 2003, "陈志强")}), kit::Value::array(), kit::Value()}) {
        service.answerJSON("/friends/submit/contacts", answerOf(data));
        openAndLoad();
        auto& rows = screen->friendModelArr();
        ASSERT_EQ(rows.size(), 4u);
        // For the array and the null value data.empty() is true, so 张三 stays a non-user; with the
        // single entry its rel 2 shows as followed.
        EXPECT_EQ(rows[3][0]->rel, data.empty() ? TLContactNotAUser : TLContactFollowed) << data.dump();
        // 阿姨's number is absent from every one of these answers, so its row keeps no relation and
        // uid 0.
        EXPECT_EQ(rows[0][0]->rel, TLContactNotAUser);
        EXPECT_EQ(rows[0][0]->uid, 0);
        // Popped each round so the next openAndLoad pushes a new screen against the next answer.
        stack->popViewController(false);
        settle();
    }
}

TEST_F(AddressBookScreenTest, EntriesWithoutNumbersArePlacedByOrderWhileTheyLast)
{
    // Neither entry has a phone field, so neither can match by number.
    service.answerJSON("/friends/submit/contacts",
        answerOf({{{"rel", 1}, {"id", 7}, {"name", "甲"}}, {{"rel", 2}, {"id", 8}, {"name", "乙"}}}));
    openAndLoad();
    auto& rows = screen->friendModelArr();
    // With no number, entries fill rows in display order: the first goes to 阿姨, the second to 李四.
    // Lily and 张三 come after the last entry and keep uid 0.
    EXPECT_EQ(rows[0][0]->uid, 7);
    EXPECT_EQ(rows[1][0]->uid, 8);
    EXPECT_EQ(rows[1][1]->uid, 0);
    EXPECT_EQ(rows[3][0]->uid, 0);
}

TEST_F(AddressBookScreenTest, TheAccessAnswerIsAwaitedWithoutBlockingAndTheBookIsReadOffTheMainThread)
{
    auto book = std::make_shared<HeldBook>();
    kit::AddressBook::setCurrent(book);
    open(); // returns while the person has not answered
    ASSERT_TRUE(book->pending);
    // The spinner already runs while access is pending, before anything has been read or sent.
    EXPECT_TRUE(refreshing());
    EXPECT_FALSE(book->read);
    EXPECT_TRUE(service.requests("/friends/submit/contacts").empty());

    // Granting access lets the screen read the book, which HeldBook checks happens off the main
    // run loop.
    book->pending(true);
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return book->read.load(); }, kExchangeGuardSeconds));
    EXPECT_FALSE(book->readOnMainThread);
    waitForRequests("/friends/submit/contacts", 1);
    // Only HeldBook's one contact is uploaded, not kBook's file.
    EXPECT_EQ(service.requests("/friends/submit/contacts")[0].field("phone").value_or("?"), "13900000000");
    kit::AddressBook::setCurrent(nullptr);
}

TEST_F(AddressBookScreenTest, RefusedAccessSaysSoAndSendsAnEmptyBook)
{
    // Covers access denied outright and access asked for and then refused.
    for (const char* settings : {R"({"addressBook": {"authorization": "denied"}})",
             R"({"addressBook": {"authorization": "notDetermined", "answer": "denied"}})"}) {
        writeDeviceJson(kit::Value::parse(settings));
        // Dropping the current book makes a fresh local one that reads the device settings just
        // written.
        kit::AddressBook::setCurrent(nullptr); // a fresh local book reads the settings
        service.answerJSON("/friends/submit/contacts", answerOf(kit::Value::array()));
        // Requests from earlier rounds stay counted, so the wait is for one more than were already
        // sent.
        const auto before = service.requests("/friends/submit/contacts").size();
        open();
        waitForRequests("/friends/submit/contacts", before + 1);
        // A refused book still uploads, with an empty phone field.
        EXPECT_EQ(service.requests("/friends/submit/contacts").back().field("phone").value_or("?"), "") << settings;
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !refreshing(); }, kExchangeGuardSeconds));
        // The notice titled 温馨提示 tells the person access was refused.
        EXPECT_NE(findOnScreen("温馨提示"), nullptr) << settings;
        EXPECT_EQ(list().numberOfSections(), 0);
        stack->popViewController(false);
        settle();
    }
}

TEST_F(AddressBookScreenTest, AFailedUploadEndsTheSpinnerAndAPullSendsAgain)
{
    // A failure answer: its errmsg is expected in an overlay.
    service.answerJSON("/friends/submit/contacts", R"({"errNo":7,"errmsg":"服务器忙"})");
    open();
    waitForOverlay("服务器忙");
    EXPECT_FALSE(refreshing());
    EXPECT_EQ(list().numberOfSections(), 0);

    service.answerJSON("/friends/submit/contacts", answerOf(kit::Value::array()));
    // A pull on the list starts a second upload, this time with an empty successful answer.
    UIScrollView::dd_beginPullToRefresh(list());
    waitForRequests("/friends/submit/contacts", 2);
    ASSERT_TRUE(
        kit::RunLoop::main().runUntil([&] { return !screen->friendModelArr().empty(); }, kExchangeGuardSeconds));
    // Once the list is filled, the spinner has stopped.
    EXPECT_FALSE(refreshing());
}

TEST_F(AddressBookScreenTest, RowsShowTheRelationAndFollowingChangesIt)
{
    openAndLoad();
    struct Case {
        kit::IndexPath path;
        bool selected, enabled;
        const char* title;
        // Also the sign of whether a tap sends a follow at all.
        const char* followed; // after a tap; null when a tap sends nothing
    } cases[] = {
        {{1, 0}, true, true, "关注", "已关注"}, // rel 1
        {{0, 0}, true, true, "关注", "相互关注"}, // rel 3
        {{2, 0}, false, true, "邀请", nullptr}, // rel 5: nothing to do
        {{3, 0}, false, false, "相互关注", nullptr}, // rel 4
    };
    // The running count of follow requests expected so far, so each case waits for one more than
    // the last.
    std::size_t follows = 0;
    for (auto& c : cases) {
        auto cell = row(list(), c.path);
        ASSERT_NE(cell, nullptr);
        auto& button = *cell->followBtn();
        EXPECT_EQ(button.isSelected(), c.selected);
        EXPECT_EQ(button.isEnabled(), c.enabled);
        EXPECT_EQ(button.currentTitle(), c.title);
        kit::testing::tap(button);
        if (!c.followed) {
            EXPECT_EQ(service.requests("/friends/submit/follow").size(), follows);
            continue;
        }
        waitForRequests("/friends/submit/follow", ++follows);
        // The follow carries the uid of the record shown in the tapped row.
        EXPECT_EQ(service.requests("/friends/submit/follow").back().field("uid"), std::to_string(cell->model()->uid));
        // The button turning disabled marks the follow's answer as handled.
        ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !button.isEnabled(); }, kExchangeGuardSeconds));
        EXPECT_EQ(button.currentTitle(), c.followed);
    }
    // The records themselves change, not just the buttons: rel 1 becomes followed and rel 3
    // becomes mutual.
    EXPECT_EQ(screen->friendModelArr()[1][0]->rel, TLContactFollowed);
    EXPECT_EQ(screen->friendModelArr()[0][0]->rel, TLContactMutual);
}

// The new relation comes from the record as tapped, and a second tap while the follow is out sends
// nothing: a follower followed back is mutual, never "已关注".
TEST_F(AddressBookScreenTest, TwoTapsOnAFollowerSendOneFollowAndShowMutual)
{
    // Follow answers are held until released, so the second tap lands while the first follow is
    // still waiting.
    service.hold("/friends/submit/follow");
    openAndLoad();
    auto cell = row(list(), {0, 0}); // rel 3
    kit::testing::tap(*cell->followBtn());
    waitForRequests("/friends/submit/follow", 1);
    kit::testing::tap(*cell->followBtn());
    service.release("/friends/submit/follow");
    // After the first release the answer is handled once the button turns disabled.
    ASSERT_TRUE(kit::RunLoop::main().runUntil([&] { return !cell->followBtn()->isEnabled(); }, kExchangeGuardSeconds));
    settle();
    service.release("/friends/submit/follow"); // a second follow, had one gone out
    // Waits until every follow that went out has an answer, so the count below cannot be read
    // while a second follow is still in flight.
    waitFor(
        [&] { return service.answered("/friends/submit/follow") == service.requests("/friends/submit/follow").size(); },
        "every follow answered");
    EXPECT_EQ(service.requests("/friends/submit/follow").size(), 1u);
    EXPECT_EQ(screen->friendModelArr()[0][0]->rel, TLContactMutual);
    EXPECT_EQ(cell->followBtn()->currentTitle(), "相互关注");
}

// A second contact followed while the first one's follow is out goes too, and both run to their end
// when the screen is left meanwhile: the records take their new relations.
TEST_F(AddressBookScreenTest, FollowsOfTwoContactsBothGoAndEndAfterTheScreenIsLeft)
{
    service.hold("/friends/submit/follow");
    openAndLoad();
    // The records are kept by the test, so their relations can be checked after the screen is
    // gone.
    auto stranger = screen->friendModelArr()[1][0]; // rel 1
    auto follower = screen->friendModelArr()[0][0]; // rel 3
    kit::testing::tap(*row(list(), {1, 0})->followBtn());
    waitForRequests("/friends/submit/follow", 1);
    kit::testing::tap(*row(list(), {0, 0})->followBtn());
    waitForRequests("/friends/submit/follow", 2);
    ASSERT_EQ(service.requests("/friends/submit/follow").size(), 2u);
    // The second follow is for the follower, uid 2002 in the default answer.
    EXPECT_EQ(service.requests("/friends/submit/follow")[1].field("uid"), "2002");

    // Watches the screen without keeping it, to check it is freed after the pop.
    std::weak_ptr<TLAddressBookViewController> gone = screen;
    stack->popViewController(false);
    screen.reset();
    settle();
    // The screen must be freed although both follows are still waiting.
    ASSERT_TRUE(gone.expired()) << "the follows keep the screen";
    service.release("/friends/submit/follow");
    service.release("/friends/submit/follow");
    waitFor([&] { return service.answered("/friends/submit/follow") == 2; }, "both follows answered");
    // Both answers still reach their records after the screen is gone: the follower becomes mutual
    // and the stranger followed.
    waitFor([&] { return follower->rel == TLContactMutual; }, "the second follow's end");
    EXPECT_EQ(stranger->rel, TLContactFollowed);
    EXPECT_EQ(service.requests("/friends/submit/follow").size(), 2u);
}

TEST_F(AddressBookScreenTest, AFailedFollowChangesNothing)
{
    // Every follow fails with errNo 5 and its message.
    service.answerJSON("/friends/submit/follow", R"({"errNo":5,"errmsg":"关注失败"})");
    openAndLoad();
    auto cell = row(list(), {1, 0});
    kit::testing::tap(*cell->followBtn());
    waitForOverlay("关注失败");
    // The button keeps its unfollowed look and can be tapped again.
    EXPECT_TRUE(cell->followBtn()->isSelected());
    EXPECT_TRUE(cell->followBtn()->isEnabled());
    EXPECT_EQ(screen->friendModelArr()[1][0]->rel, TLContactStrangers);
}

// The invitation shows in the composer over the screen and leaves only on "发送"; two taps on "邀请"
// show one composer.
TEST_F(AddressBookScreenTest, AContactWhoIsNotAUserIsInvitedBySMSWithTheCode)
{
    // The text joins the screen's invitation address with the signed-in user's code from SetUp.
    const std::string body =
        std::string("推荐你用Tillora,") + TLAddressBookViewController::kInvitationAddress + ",我的邀请码是DS1001.";
    // Reads what the local composer has written to its outbox file, one JSON record per line.
    auto outbox = [] { return kit::readJsonLines(kit::LocalMessageComposer::outboxFile); };
    openAndLoad();
    // Cancels first and sends second, so exactly one message should reach the outbox.
    for (const char* choice :
        {kit::MessageComposeViewController::cancelTitle, kit::MessageComposeViewController::sendTitle}) {
        SCOPED_TRACE(choice);
        auto invite = row(list(), {1, 1})->followBtn(); // Lily, rel 0
        // Two quick taps must bring up one composer.
        kit::testing::tap(*invite);
        kit::testing::tap(*invite);
        settle();
        auto composer = std::dynamic_pointer_cast<kit::MessageComposeViewController>(screen->presentedViewController());
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->message().recipients, std::vector<std::string>{"13600000000"});
        EXPECT_TRUE(findOnScreen(body));
        EXPECT_TRUE(outbox().empty()) << "nothing goes before the user sends it";
        kit::testing::tap(*findOnScreen(choice));
        settle();
        EXPECT_FALSE(screen->presentedViewController());
    }
    ASSERT_EQ(outbox().size(), 1u) << "only the sent one";
    EXPECT_EQ(outbox()[0]["recipients"], kit::Value::array({"13600000000"}));
    EXPECT_EQ(outbox()[0]["body"], body);

    // A contact without a number gets no invitation.
    auto numberless = std::make_shared<TLContactInfo>();
    screen->inviteFriendCell(*row(list(), {1, 1}), numberless);
    settle();
    EXPECT_FALSE(screen->presentedViewController());

    // With SMS unavailable, a tap shows an overlay in place of the composer and writes nothing.
    writeDeviceJson({{"sms", {{"canSend", false}}}});
    kit::testing::tap(*row(list(), {1, 1})->followBtn());
    waitForOverlay("短信消息不可用");
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(outbox().size(), 1u);
}

TEST_F(AddressBookScreenTest, SearchByNamePinyinOrNumber)
{
    open();
    // Before the answer arrives search finds nothing, as there are no records yet.
    EXPECT_TRUE(found("zhang").empty()); // nothing before the answer
    waitUntilLoaded();
    struct Case {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"zhang", {"张三"}},
        {"LI", {"李四", "Lily"}}, // pinyin of a Chinese name, and a Latin name by itself, in any case
        {"138", {"张三"}}, // a Chinese name by its number
        {"1360", {}}, // never a Latin name by its number
        {"王", {"王五"}},
        {"wang五", {}}, // a Chinese text looks at names only, never at pinyin
        {"ayi", {"阿姨"}},
        {"", {}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(found(c.text), c.names) << c.text;
        // The results table is hidden exactly when the search text is empty.
        EXPECT_EQ(screen->searchResultsTableView()->isHidden(), std::string(c.text).empty());
        EXPECT_EQ(screen->searchResultsTableView()->numberOfRowsInSection(0), int(c.names.size())) << c.text;
    }
}

// On the narrowest phone a long name gives way: the pill keeps its size in the list (beside the
// section index) and in the search results, and a tap on it still reaches the screen.
TEST_F(AddressBookScreenTest, ALongNameIsCutBeforeThePillWhichKeepsItsSize)
{
    // The narrowest device, so long names must give way to the pill.
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone4"));
    // The window is resized to match the selected screen.
    window->setFrame(kit::Screen::main().bounds());
    struct Case {
        const char* name;
        const char* phone;
        int rel;
        const char* inService;
        kit::IndexPath path; // in the list: one letter section each
    } cases[] = {
        {"寿光市蔬菜大棚种植合作社老王", "13500000001", TLContactNotAUser, "", {1, 0}}, // 14 characters
        {"欧阳大山东省潍坊市寿光县蔬菜大棚种植合作社技术员张师傅电话", "13500000002", TLContactNotAUser, "", {0, 0}},
        {"王家庄村东头蔬菜大棚种植大户王建国家里的座机号码还有手机号", "13500000003", TLContactStrangers,
            "王家庄村东头蔬菜大棚种植大户王建国", {2, 0}},
    };
    // Truncates kBook and writes only these three cards.
    std::ofstream book(kit::LocalAddressBook::file(), std::ios::binary | std::ios::trunc);
    kit::Value answer = kit::Value::array();
    for (const Case& c : cases)
        book << "BEGIN:VCARD\nVERSION:3.0\nFN:" << c.name << "\nTEL:" << c.phone << "\nEND:VCARD\n";
    book.close();
    // The answer follows the display order, cases 1, 0, 2, so it matches the cards whichever way
    // matching works. Only a case with a relation gets uid 3001, and only the third case has a
    // name in the service.
    for (int sent : {1, 0, 2}) // display order: 欧 (O), 寿 (S), 王 (W)
        answer.push_back(entry(cases[sent].phone, cases[sent].rel, cases[sent].rel ? 3001 : 0, cases[sent].inService));
    service.answerJSON("/friends/submit/contacts", answerOf(answer));
    openAndLoad();
    ASSERT_EQ(list().numberOfSections(), 3);

    // Checks one row's layout, then taps its pill: a non-user opens the composer, which is
    // dismissed again; a user sends a follow.
    auto check = [&](TLAddressFriendCell& cell, const Case& c) {
        SCOPED_TRACE(std::to_string(kit::utf16::length(c.name)) + " characters");
        ASSERT_EQ(cell.model()->name, c.name);
        kit::View& content = *cell.contentView();
        DDButton& pill = *cell.followBtn();
        EXPECT_DOUBLE_EQ(pill.frame().width(), pill.intrinsicContentSize().width) << pill.currentTitle();
        // The pill sits 10 points in from the right edge of the content view.
        EXPECT_DOUBLE_EQ(pill.frame().maxX(), content.bounds().width() - 10);
        for (kit::Label* label : {cell.nameLabel(), cell.subTitleLabel()})
            EXPECT_LE(label->frame().maxX(), pill.frame().minX() - TLAddressFriendCell::kTextGap) << label->text();
        // The name is cut short of its full width, yet stays wider than 100 points.
        EXPECT_LT(cell.nameLabel()->frame().width(), cell.nameLabel()->intrinsicContentSize().width) << "cut short";
        EXPECT_GT(cell.nameLabel()->frame().width(), 100) << "yet given the room there is";

        // The third contact is followed during the list pass, so in the search results its pill is
        // disabled and no tap is made.
        if (!pill.isEnabled())
            return; // followed from the list already
        const auto follows = service.requests("/friends/submit/follow").size();
        kit::testing::tap(pill);
        settle();
        if (c.rel == TLContactNotAUser) {
            auto composer =
                std::dynamic_pointer_cast<kit::MessageComposeViewController>(screen->presentedViewController());
            ASSERT_TRUE(composer);
            EXPECT_EQ(composer->message().recipients, std::vector<std::string>{c.phone});
            screen->dismissViewController(false);
            settle();
        } else {
            waitForRequests("/friends/submit/follow", follows + 1);
            // Its answer back before the search results show the contact again, else their pill is
            // still the one follow out for it, and a tap there rightly sends nothing.
            waitFor([&] { return !pill.isEnabled(); }, "the follow answered");
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("list");
        auto cell = row(list(), c.path);
        ASSERT_TRUE(cell);
        check(*cell, c);
    }
    // All three names contain the text searched for, so all three come back.
    ASSERT_EQ(found("蔬菜大棚").size(), 3u);
    kit::testing::runUntilIdle();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("search results");
        auto cell = row(*screen->searchResultsTableView(), {0, i});
        ASSERT_TRUE(cell);
        // Results follow display order, so result 0 is case 1, result 1 is case 0 and result 2 is
        // case 2.
        check(*cell, cases[i == 0 ? 1 : i == 1 ? 0 : 2]);
    }
}

TEST_F(AddressBookScreenTest, AUserRowOpensTheCardAndAnotherRowNothing)
{
    openAndLoad();
    // Lily is not a user, so a tap on her row pushes nothing.
    kit::testing::tap(*row(list(), {1, 1})); // Lily, not a user
    settle();
    EXPECT_EQ(stack->topViewController(), screen.get());
    // A tap on the name label of a user row, uid 2001, pushes another screen on top.
    kit::testing::tap(*row(list(), {1, 0})->nameLabel()); // 李四, user 2001
    settle();
    EXPECT_NE(stack->topViewController(), screen.get());
}

TEST(TLAddressFriendCell, EveryRecordSetsTheWholeRow)
{
    // The cell is tested without a screen, so its run loop is given a fixed manual clock.
    kit::RunLoop::main().useManualClock(1'700'000'000);
    auto window = std::make_shared<kit::Window>();
    window->makeKeyAndVisible();
    auto cell = std::make_shared<TLAddressFriendCell>(kit::TableViewCellStyle::Default, "cell");
    cell->setFrame({0, 0, 320, 48});
    window->addSubview(cell);
    // A mutual record with a subtitle, a picture address and uid 9; the followed record next has
    // neither subtitle nor picture.
    auto mutual = std::make_shared<TLContactInfo>(TLContactInfo{"张三", "138", "", "陈志强", "http://x/a.jpg", 9, 4});
    auto followed = std::make_shared<TLContactInfo>(TLContactInfo{"李四", "137", "", "", "", 0, 2});

    cell->setModel(mutual);
    kit::testing::runUntilIdle();
    // The subtitle is a fixed prefix in front of the name from the service.
    EXPECT_EQ(cell->subTitleLabel()->text(), "Tillora：陈志强");
    EXPECT_LT(cell->nameLabel()->frame().midY(), cell->subTitleLabel()->frame().midY()); // two lines
    EXPECT_EQ(cell->followBtn()->currentTitle(), "相互关注");
    EXPECT_NE(cell->avatarView()->uid(), nullptr);
    const kit::Rect twoLines[] = {cell->nameLabel()->frame(), cell->subTitleLabel()->frame()};

    // The same cell takes another record to check that nothing from the first is left behind.
    cell->setModel(followed); // the same row again, as a table reuses it
    kit::testing::runUntilIdle();
    EXPECT_EQ(cell->subTitleLabel()->text(), "");
    EXPECT_EQ(cell->subTitleLabel()->frame().height(), 0);
    EXPECT_NEAR(cell->nameLabel()->frame().midY(), cell->avatarView()->frame().midY(), 0.5); // one line
    EXPECT_FALSE(cell->followBtn()->isEnabled());
    EXPECT_EQ(cell->followBtn()->currentTitle(), "已关注");
    // With no uid, the avatar keeps no uid and shows no image of its own.
    EXPECT_EQ(cell->avatarView()->uid(), nullptr);
    EXPECT_EQ(cell->avatarView()->avatarBtn()->currentImage(), nullptr); // no made-up picture

    // Rows of either kind in any order lay out as the first of their kind did.
    const kit::Rect oneLine[] = {cell->nameLabel()->frame(), cell->subTitleLabel()->frame()};
    for (const auto& record : {followed, mutual, mutual, followed, mutual}) {
        cell->setModel(record);
        kit::testing::runUntilIdle();
        // Mutual rows must match the first two-line layout and followed rows the first one-line
        // layout, whatever came before.
        const kit::Rect* expected = record == mutual ? twoLines : oneLine;
        EXPECT_EQ(cell->nameLabel()->frame(), expected[0]) << record->name;
        EXPECT_EQ(cell->subTitleLabel()->frame(), expected[1]) << record->name;
    }

    // Without a delegate a tap on the pill does nothing.
    cell->followBtnClick();
}

TEST(TLAddressFriendCell, LongNamesStopBeforeThePill)
{
    kit::RunLoop::main().useManualClock(1'700'000'000);
    auto window = std::make_shared<kit::Window>();
    window->makeKeyAndVisible();
    const std::string longName = "欧阳大山东省潍坊市寿光县蔬菜大棚种植合作社技术员";
    // One record with no subtitle and one with the long name as its subtitle too, so both labels
    // must stop before the pill.
    const std::shared_ptr<TLContactInfo> records[] = {
        std::make_shared<TLContactInfo>(TLContactInfo{longName, "138", "", "", "", 0, 0}),
        std::make_shared<TLContactInfo>(TLContactInfo{longName, "137", "", longName, "", 9, 1}),
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record->subTitle.empty() ? "one line" : "two lines");
        // A new cell per record, taken off the window at the end of each round.
        auto cell = std::make_shared<TLAddressFriendCell>(kit::TableViewCellStyle::Default, "cell");
        cell->setFrame({0, 0, 320, 48});
        window->addSubview(cell);
        cell->setModel(record);
        // The layout is forced here rather than waiting for the run loop.
        window->layoutIfNeeded();
        const double pill = cell->followBtn()->frame().minX();
        EXPECT_LE(cell->nameLabel()->frame().maxX(), pill - TLAddressFriendCell::kTextGap);
        EXPECT_LE(cell->subTitleLabel()->frame().maxX(), pill - TLAddressFriendCell::kTextGap);
        EXPECT_GT(cell->nameLabel()->frame().width(), 100) << "the name still takes the room there is";
        cell->removeFromSuperview();
    }
}

} // namespace addressbook
