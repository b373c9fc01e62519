/*
 * Tests the card of another user. The card loads that user's record from kInfo by uid, shows a
 * loading state while it waits, and lets the viewer follow or unfollow with one request out at a
 * time. SetUp answers all three paths with success. Tests replace an answer with answerJSON, or
 * hold a path and release it to look at the card mid-request. Following while signed out shows the
 * sign-in screen and sends the follow only after sign-in finishes, even after the card has been
 * left. The tests check that neither a request in flight nor a follow held at the gate keeps the
 * controller alive.
 */
#include "app/people/UserCard/DDNormalUserCardController.h"

#include "app/Library/Widget/DDButton.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/questions/List/DDBaseQuestionListController.h"
#include "app/questions/List/DDMyReplyController.h"
#include "app/resources/DDImages.h"
#include "kit/ui/controls/Label.h"
#include "tests/app/people/UserCard/CardFixture.h"

namespace othercard {

// Paths the fake service answers. kRefusal carries a non-zero errNo, and the card shows its errmsg
// in the status overlay.
constexpr const char* kInfo = "/user/expertinfo";
constexpr const char* kFollow = "/friends/submit/follow";
constexpr const char* kUnfollow = "/friends/submit/unfollow";
const char* const kRefusal = R"({"errNo":7,"errmsg":"服务器忙"})";

// Builds a successful info answer around a default user 123 with five fans and two follows. Keys
// in fields override those defaults; for example {"fanscount", "0"} gives a user with no fans.
std::string infoJSON(kit::Value fields)
{
    kit::Value user = {{"id", 123}, {"name", "王秀兰"}, {"fanscount", "5"}, {"followcount", "2"}};
    user.update(fields);
    return kit::Value{{"errNo", 0}, {"userinfo", user}}.dump();
}

class OtherCardTest : public CardFixture {
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // Default answers for every test; a later answerJSON on the same path replaces them.
        service.answerJSON(kInfo, infoJSON(kit::Value::object()));
        service.answerJSON(kFollow, R"({"errNo":0})");
        service.answerJSON(kUnfollow, R"({"errNo":0})");
    }

    // Pushes a card and waits until its record has been asked for and taken in.
    void open(kit::Value uid = 123)
    {
        // Counting the requests first lets open() run several times in one test and wait for this
        // card's own request, not an earlier one.
        const std::size_t before = service.requests(kInfo).size();
        card = DDNormalUserCardController::initWithUid(uid);
        push(card);
        // Waits for both the request and the end of loading, so the record has been taken in and
        // not just asked for.
        waitFor([&] { return service.requests(kInfo).size() > before && !card->showLoading(); }, "the record");
    }

    void tapFollow()
    {
        kit::testing::tap(*card->followBtn());
        kit::testing::runUntilIdle();
    }

    // Opens a card signed out and taps follow: the sign-in screen shown, if any.
    TLLoginViewController* followSignedOut()
    {
        // Signs out first so that the follow tap hits the sign-in gate.
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        open();
        tapFollow();
        settle();
        auto login = presented();
        // presented() is the modally shown stack. Its top is the sign-in screen, or nullptr if
        // nothing is shown or the top is of another type.
        return login ? dynamic_cast<TLLoginViewController*>(login->topViewController()) : nullptr;
    }

    static void signInAndFinish()
    {
        signIn({{"id", 31}});
        // The finish block runs what was waiting on the sign-in, here the held follow.
        DDUserManager::sharedInstance().callLoginFinishBLock();
        settle();
    }

    std::string fans() const { return card->coverView()->fansNumBtn()->titleForState(kit::ControlState::Normal); }
    kit::ImagePtr followImage() const { return card->followBtn()->imageForState(kit::ControlState::Normal); }

    std::shared_ptr<DDNormalUserCardController> card;
};

TEST_F(OtherCardTest, LoadsTheRecordByTheIdAsGiven)
{
    // The uid may be given as a number or as a string; either way the request's uid field reads
    // "123".
    for (const kit::Value& uid : {kit::Value(123), kit::Value("123")}) {
        SCOPED_TRACE(uid.dump());
        // Holding the answer keeps the card loading long enough to check that the table is hidden.
        service.hold(kInfo);
        card = DDNormalUserCardController::initWithUid(uid);
        push(card);
        EXPECT_TRUE(card->showLoading());
        EXPECT_TRUE(card->tableView()->isHidden()) << "everything hides while loading";
        service.release(kInfo);
        waitFor([&] { return !card->showLoading(); }, "the record");
        EXPECT_EQ(service.requests(kInfo).back().field("uid"), "123");
        ASSERT_NE(card->user(), nullptr);
        EXPECT_EQ(card->coverView()->nameLabel()->text(), "王秀兰");
        EXPECT_EQ(fans(), "5");
        EXPECT_FALSE(card->tableView()->isHidden());
        // Back to the root, so each round pushes a fresh card.
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

// A refused load leaves no user but shows the table. Follow and the fans list then do nothing,
// while the answer and question lists still open, because they need only the uid.
TEST_F(OtherCardTest, AFailedLoadLeavesTheCardEmptyButItsListsOpen)
{
    service.answerJSON(kInfo, kRefusal);
    open();
    waitForOverlay("服务器忙");
    EXPECT_EQ(card->user(), nullptr);
    EXPECT_FALSE(card->tableView()->isHidden());
    // Neither tap pushes a screen or sends a follow without a record.
    tapFollow();
    card->fansListAction();
    EXPECT_EQ(top(), card);
    EXPECT_TRUE(service.requests(kFollow).empty());

    kit::testing::tap(*card->goAnswerListBtn());
    auto answers = std::dynamic_pointer_cast<DDUserReplyListController>(top());
    ASSERT_NE(answers, nullptr);
    EXPECT_EQ(answers->uid(), kit::Value(123));
    stack->popViewController(false);
    kit::testing::runUntilIdle();
    kit::testing::tap(*card->goAskListBtn());
    auto questions = std::dynamic_pointer_cast<DDUserQuestionListController>(top());
    ASSERT_NE(questions, nullptr);
    EXPECT_EQ(questions->uid(), kit::Value(123));
    EXPECT_EQ(questions->title(), "他的提问");
}

TEST_F(OtherCardTest, AnAnswerWithoutAReadableUserHidesTheTable)
{
    // A success errNo with userinfo missing, or userinfo not an object, is treated as a parse
    // failure: an overlay, no user, a hidden table, and loading over.
    for (const char* body : {R"({"errNo":0})", R"({"errNo":0,"userinfo":"nobody"})"}) {
        SCOPED_TRACE(body);
        service.answerJSON(kInfo, body);
        open();
        waitForOverlay("本地数据解析失败!");
        EXPECT_EQ(card->user(), nullptr);
        EXPECT_TRUE(card->tableView()->isHidden());
        EXPECT_FALSE(card->showLoading());
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(OtherCardTest, ACardWithoutAnIdAsksForNothing)
{
    // A null uid and an empty-string uid: no loading state, an overlay tip, and list buttons that
    // push nothing.
    for (const kit::Value& uid : {kit::Value(), kit::Value("")}) {
        SCOPED_TRACE(uid.dump());
        card = DDNormalUserCardController::initWithUid(uid);
        push(card);
        EXPECT_FALSE(card->showLoading());
        waitForOverlay("用户不存在");
        EXPECT_EQ(card->user(), nullptr);
        kit::testing::tap(*card->goAnswerListBtn());
        kit::testing::tap(*card->goAskListBtn());
        EXPECT_EQ(top(), card) << "no list of nobody";
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
    // Checked once after both rounds: the service was never asked.
    EXPECT_TRUE(service.requests(kInfo).empty());
}

TEST_F(OtherCardTest, WithoutARecordTheCardIsEmptyAndFollowAndShareAreOff)
{
    struct Case {
        kit::Value uid;
        const char* answer;
        const char* tip; // none: the record arrives
    };
    // Three ways to open the card: no id, a refused load, and a record that arrives. Only the last
    // counts as someone.
    const Case cases[] = {
        {kit::Value(), nullptr, "用户不存在"},
        {123, kRefusal, "服务器忙"},
        {123, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip ? c.tip : "a record");
        // A null answer falls back to the default record of user 123.
        service.answerJSON(kInfo, c.answer ? c.answer : infoJSON(kit::Value::object()));
        card = DDNormalUserCardController::initWithUid(c.uid);
        push(card);
        waitFor([&] { return !card->showLoading(); }, "the load");
        if (c.tip)
            waitForOverlay(c.tip);
        else
            waitFor([&] { return card->user() != nullptr; }, "the record");
        // Visibility::Any also walks hidden labels, so a placeholder left on a hidden label is
        // caught too.
        for (const auto& label : kit::testing::findViews<kit::Label>(*card->view(), kit::Visibility::Any))
            EXPECT_NE(label->text(), "NULL") << "no label keeps the text it was made with";
        const bool someone = c.tip == nullptr;
        EXPECT_EQ(card->followBtn()->isEnabled(), someone);
        EXPECT_EQ(card->shareBtn()->isEnabled(), someone);
        // Share is tapped even when it is off; a sheet must appear only when a record is loaded.
        kit::testing::tap(*card->shareBtn());
        settle();
        auto sheet = shownShareSheet();
        EXPECT_EQ(sheet != nullptr, someone);
        if (sheet) {
            // Tapping the sheet's background closes it before the next round.
            kit::testing::tap(*sheet->bgView());
            settle();
        }
        // Clears any tip so the next round begins with no overlay.
        kit::StatusOverlay::shared().dismiss();
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(OtherCardTest, FollowingAndUnfollowingMoveTheFanCount)
{
    signIn({{"id", 31}});
    struct Case {
        const char* what;
        kit::Value fields;
        const char* path;
        const char* fansAfter;
        const char* imageAfter;
    };
    // Worked numbers: five fans become 6 on follow and 4 on unfollow. A null count gives 1 after a
    // follow, and 0 stays 0 after an unfollow. Following a fan shows mine_follow_each, a plain
    // follow shows mine_followed, and every unfollow returns to mine_follow.
    const Case cases[] = {
        {"follow", {{"fanscount", "5"}}, kFollow, "6", "mine_followed"},
        {"follow without a count", {{"fanscount", nullptr}}, kFollow, "1", "mine_followed"},
        {"follow back a fan", {{"isFans", 1}}, kFollow, "6", "mine_follow_each"},
        {"unfollow", {{"followed", 1}, {"fanscount", "5"}}, kUnfollow, "4", "mine_follow"},
        {"unfollow a mutual fan", {{"followed", 1}, {"isFans", 1}, {"fanscount", "5"}}, kUnfollow, "4", "mine_follow"},
        // The service's count may lag behind: the card never shows fewer than no fans.
        {"unfollow with no fans counted", {{"followed", 1}, {"fanscount", "0"}}, kUnfollow, "0", "mine_follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.answerJSON(kInfo, infoJSON(c.fields));
        open();
        const std::size_t before = service.requests(c.path).size();
        // Holding the answer shows the button disabled while the request is out.
        service.hold(c.path);
        tapFollow();
        waitFor([&] { return service.requests(c.path).size() > before; }, c.path);
        EXPECT_FALSE(card->followBtn()->isEnabled()) << "one request at a time";
        service.release(c.path);
        // The button comes back once the answer is taken in, and the count and image are checked
        // only after that.
        waitFor([&] { return card->followBtn()->isEnabled(); }, "the answer");
        // The request names the card's user by its uid, 123.
        EXPECT_EQ(service.requests(c.path).back().field("uid"), "123");
        EXPECT_EQ(fans(), c.fansAfter);
        EXPECT_EQ(followImage(), DDImages::imageNamed(c.imageAfter));
        stack->popToRootViewController(false);
        kit::testing::runUntilIdle();
    }
}

// A refused follow re-enables the button and leaves followed, the count of 5 and the image as they
// were.
TEST_F(OtherCardTest, AFailedFollowChangesNothing)
{
    signIn({{"id", 31}});
    service.answerJSON(kFollow, kRefusal);
    open();
    tapFollow();
    waitForOverlay("服务器忙");
    EXPECT_TRUE(card->followBtn()->isEnabled());
    EXPECT_FALSE(card->user()->followed);
    EXPECT_EQ(fans(), "5");
    EXPECT_EQ(followImage(), DDImages::imageNamed("mine_follow"));
}

// Back while a follow is out: it goes once and runs to its end without the card, and a refusal still
// says why.
TEST_F(OtherCardTest, AFollowOutWhenTheCardIsLeftRunsToItsEnd)
{
    signIn({{"id", 31}});
    for (const char* answer : {R"({"errNo":0})", kRefusal}) {
        SCOPED_TRACE(answer);
        service.answerJSON(kFollow, answer);
        service.hold(kFollow);
        const std::size_t before = service.requests(kFollow).size();
        open();
        // Two taps while the first request is held; only one request may go out, as checked
        // against before + 1 at the end.
        tapFollow();
        tapFollow();
        waitFor([&] { return service.requests(kFollow).size() > before; }, "the follow");
        // A weak reference shows whether anything besides the stack and this test still owns the
        // card.
        std::weak_ptr<DDNormalUserCardController> gone = card;
        stack->popToRootViewController(false);
        // Drops the test's own reference after the stack has let go.
        card.reset();
        settle();
        ASSERT_TRUE(gone.expired()) << "the follow keeps the card";
        service.release(kFollow);
        // answered counts the replies the service has delivered, so this waits until the held
        // request has run to its end without the card.
        waitFor([&] { return service.answered(kFollow) == before + 1; }, "the answer");
        if (answer == kRefusal)
            waitForOverlay("服务器忙");
        EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
        EXPECT_EQ(service.requests(kFollow).size(), before + 1);
    }
}

// A follow tapped signed out shows the sign-in screen and sends nothing. Finishing the sign-in
// sends exactly one follow for 123, and the count moves from 5 to 6.
TEST_F(OtherCardTest, FollowingSignedOutWaitsForTheSignIn)
{
    auto* login = followSignedOut();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(service.requests(kFollow).empty());

    signInAndFinish();
    waitFor([&] { return fans() == "6"; }, "the follow after signing in");
    EXPECT_EQ(service.requests(kFollow).size(), 1u);
    EXPECT_EQ(service.requests(kFollow).back().field("uid"), "123");
}

TEST_F(OtherCardTest, AFollowHeldAtTheSignInGoesAfterTheCardIsLeft)
{
    auto* login = followSignedOut();
    ASSERT_NE(login, nullptr);
    // The user closes the sign-in and leaves the card; the gate must not keep the screen.
    login->closeAction();
    stack->popToRootViewController(false);
    std::weak_ptr<DDNormalUserCardController> left = card;
    card.reset();
    settle();
    ASSERT_TRUE(left.expired());

    signInAndFinish();
    waitForRequests(kFollow, 1);
    ASSERT_EQ(service.requests(kFollow).size(), 1u);
    EXPECT_EQ(service.requests(kFollow).back().field("uid"), "123");
}

// The signed-in id is the string "123" and the card's uid is the number 123. They are taken as the
// same user, so neither path is asked and the count stays 5.
TEST_F(OtherCardTest, FollowingOneselfSendsNothing)
{
    signIn({{"id", "123"}});
    open();
    tapFollow();
    settle();
    EXPECT_TRUE(service.requests(kFollow).empty());
    EXPECT_TRUE(service.requests(kUnfollow).empty());
    EXPECT_EQ(fans(), "5");
}

} // namespace othercard
