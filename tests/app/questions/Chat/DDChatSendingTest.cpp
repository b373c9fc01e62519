/*
 * Drives sending from the chat screen against the fake service. It covers trimmed text that shows
 * in a new row at once, answered and refused sends, and sends stopped by a failed load or held at
 * sign-in. Pictures go up to the storage bucket under the MD5 of their JPEG and then go as a
 * message carrying that key. Messages queued behind one still out keep their order. Tests hold and
 * release paths on the service to freeze a send at a chosen point, look at the row model and its
 * view meanwhile, then release and wait. messagesAfter reads what the service got in order, past
 * earlier cases' sends.
 */
#include "tests/app/questions/Chat/ChatFixture.h"

#include "app/Library/DDFeatureScreens.h"
#include "app/Library/Inline.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/net/Digest.h"
#include "kit/ui/controls/ActivityIndicatorView.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/ImageView.h"
#include "kit/ui/controls/Label.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class ChatSendingTest : public ChatFixture {
protected:
    static std::shared_ptr<DDChatCellModel> lastRow(DDChatController& screen)
    {
        // Needs a loaded model with at least one row, since back() on an empty list is undefined.
        return screen.model()->tableData.back();
    }
    // The shown view of one of the viewer's rows.
    static std::shared_ptr<DDChatMCell> rowView(DDChatController& screen, int row)
    {
        // Gives nullptr when the cell at that row is not a DDChatMCell.
        return std::dynamic_pointer_cast<DDChatMCell>(screen.tableView()->cellForRowAtIndexPath({0, row}));
    }
    static std::shared_ptr<DDChatMCell> lastRowView(DDChatController& screen)
    {
        return rowView(screen, screen.tableView()->numberOfRowsInSection(0) - 1);
    }
    // Pictures of another blue have another key.
    static kit::ImagePtr picture(std::uint8_t blue = 90)
    {
        // A 48 by 32 gradient: red grows with x (up to 235) and green with y (up to 217), while
        // blue is fixed. Each blue value therefore gives other pixels and another key, so
        // picture(10) and picture(50) go up under separate keys.
        kit::Image image(48, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                image.setPixel(x, y, {std::uint8_t(x * 5), std::uint8_t(y * 7), blue, 255});
        return std::make_shared<const kit::Image>(image);
    }
    static std::string keyOf(const kit::ImagePtr& image)
    {
        // The key is the hex MD5 of the picture's JPEG at quality 1.0, the same key the tests find
        // in the bucket and in pics.
        const auto jpeg = image->encodeJPEG(1.0);
        return kit::md5Hex(std::string(jpeg.begin(), jpeg.end()));
    }
    // Where the picture goes up: "/<bucket>/<the key of its JPEG>".
    static std::string uploadPath(const kit::ImagePtr& image)
    {
        return "/" + DDSettings::ossBucket() + "/" + keyOf(image);
    }
    // An answer that leaves the request pending for good, for sends that must stay out.
    static tillora::test::FakeAnswer neverAnswer()
    {
        tillora::test::FakeAnswer never;
        never.mode = tillora::test::FakeAnswer::Mode::NeverAnswer;
        return never;
    }
    static std::string overlayText() { return kit::StatusOverlay::shared().text(); }
    // What a picture's message carries.
    static std::string pictureMessage(const kit::ImagePtr& image) { return "[\"" + keyOf(image) + "\"]"; }
    // The messages after the first `skipped`, in the order the service got them: each its pictures
    // or its text.
    std::vector<std::string> messagesAfter(std::size_t skipped) const
    {
        std::vector<std::string> carried;
        const auto sent = service.requests("/question/submit/sendchatmsg");
        // skipped must not exceed the number of sends. pics wins over content, and a request with
        // neither gives an empty string.
        for (auto it = sent.begin() + std::ptrdiff_t(skipped); it != sent.end(); ++it)
            carried.push_back(it->field("pics").value_or(it->field("content").value_or("")));
        return carried;
    }
};

} // namespace

TEST_F(ChatSendingTest, TextGoesTrimmedAndShowsAtOnceOnTheRightWithASpinner)
{
    // The send never answers, so the row stays in its sending state for the checks below.
    service.answer("/question/submit/sendchatmsg", neverAnswer());
    signIn(1);
    auto screen = open<DDChatAskerController>();
    // Spaces and newlines at both ends are trimmed before the row and the request are made.
    typeAndSend(*screen, " \n好的，谢谢\n ");

    auto row = lastRow(*screen);
    EXPECT_EQ(row->content, "好的，谢谢");
    EXPECT_TRUE(row->sending);
    EXPECT_FALSE(row->opposite);
    // The row's uid is the signed-in user's id, held as the string "1".
    EXPECT_EQ(row->uid, kit::Value("1"));
    auto view = lastRowView(*screen);
    ASSERT_TRUE(view) << "the new row shows";
    EXPECT_TRUE(view->indicator().isAnimating());
    EXPECT_TRUE(findOnScreen("好的，谢谢"));
    // An avatar centred past the middle puts the row on the right.
    EXPECT_GT(view->avatarBtn().frame().midX(), view->bounds().width() / 2);
    EXPECT_EQ(screen->inputBar()->text(), "");
    // The emptied bar leaves send off.
    EXPECT_FALSE(screen->inputBar()->sendButton().isEnabled());

    // Waits only for the request to arrive; it is never answered.
    waitFor([&] { return requestsTo("/question/submit/sendchatmsg") == 1; }, "the message sent");
    auto sent = service.lastRequest("/question/submit/sendchatmsg");
    EXPECT_EQ(sent->field("qid"), "77");
    EXPECT_EQ(sent->field("ruid"), "2");
    EXPECT_EQ(sent->field("content"), "好的，谢谢");
    EXPECT_FALSE(sent->field("pics"));
}

TEST_F(ChatSendingTest, AnsweredSendStopsTheSpinnerAndAnEmptyPressAsksForText)
{
    signIn(2);
    auto screen = open<DDChatResponderController>();
    typeAndSend(*screen, "浇水少一些");
    auto row = lastRow(*screen);
    waitFor([&] { return !row->sending; }, "the row sent");
    EXPECT_FALSE(row->sendFailed);
    EXPECT_FALSE(lastRowView(*screen)->indicator().isAnimating());
    EXPECT_TRUE(lastRowView(*screen)->failedMark().isHidden());
    EXPECT_EQ(screen->inputBar()->text(), "");
    // After a send the button stays on even with an empty bar; pressing it then shows an info tip
    // and sends nothing.
    ASSERT_TRUE(screen->inputBar()->sendButton().isEnabled()) << "enabled after a send, whatever the text";

    kit::testing::tap(screen->inputBar()->sendButton());
    EXPECT_EQ(kit::StatusOverlay::shared().mark(), kit::StatusOverlay::Mark::Info);
    EXPECT_EQ(overlayText(), "请输入内容!");
    // A second gives any stray send time to reach the service.
    kit::testing::advance(1);
    EXPECT_EQ(requestsTo("/question/submit/sendchatmsg"), 1u);
    // Two loaded rows plus the one sent.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
}

TEST_F(ChatSendingTest, FailedTextIsMarkedAndComesBackToTheBarUnlessNewTextIsThere)
{
    struct Case {
        const char* typedMeanwhile;
        const char* barAfter;
    };
    // With nothing typed meanwhile, the failed text returns to the bar; text typed while the send
    // was out is kept instead.
    const Case cases[] = {{"", "还是不行"}, {"第二句", "第二句"}};
    service.answerJSON("/question/submit/sendchatmsg", R"({"errNo":3,"errmsg":""})");
    service.hold("/question/submit/sendchatmsg"); // the bar is looked at while the send is out
    signIn(1);
    auto screen = open<DDChatAskerController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedMeanwhile);
        typeAndSend(*screen, "还是不行");
        EXPECT_EQ(screen->inputBar()->text(), "");
        // Typed while the send is held, before the refusal comes back.
        kit::testing::typeText(c.typedMeanwhile);
        // Lets the held send come back with its refusal.
        service.release("/question/submit/sendchatmsg");
        auto row = lastRow(*screen);
        waitFor([&] { return !row->sending; }, "the row sent");
        EXPECT_TRUE(row->sendFailed);
        auto view = lastRowView(*screen);
        EXPECT_FALSE(view->indicator().isAnimating());
        EXPECT_FALSE(view->failedMark().isHidden()) << "a failed message must not look sent";
        // The refusal's tip, the app's text for errNo 3 with no errmsg.
        EXPECT_EQ(overlayText(), "用户未登录");
        EXPECT_EQ(screen->inputBar()->text(), c.barAfter);
        EXPECT_TRUE(screen->inputBar()->sendButton().isEnabled());
        // Clears the bar for the next case.
        screen->inputBar()->setText({});
    }
}

TEST_F(ChatSendingTest, SendAfterAFailedLoadKeepsTheTextAndShowsWhy)
{
    service.answerJSON("/question/chatn", R"({"errNo":3,"errmsg":""})");
    signIn(1);
    auto screen = open<DDChatAskerController>();
    // Clears the load's error, so the tip checked next comes from the press.
    kit::StatusOverlay::shared().dismiss();
    typeAndSend(*screen, "在吗");
    EXPECT_EQ(screen->inputBar()->text(), "在吗");
    EXPECT_EQ(overlayText(), "用户未登录");
    // A picture is stopped the same way, without going up.
    screen->postImg(picture());
    kit::testing::advance(1);
    EXPECT_EQ(requestsTo("/question/submit/sendchatmsg"), 0u) << "nothing goes that the screen cannot show";
    EXPECT_EQ(service.requests().size(), 1u) << "no upload either";
}

// A send held at the sign-in keeps its text in the bar and "发送" off until the text changes, so a
// second press cannot replace it unseen; after the sign-in it goes as it was typed.
TEST_F(ChatSendingTest, SignedOutSendWaitsForSignInWithTheTextKeptAndSendOff)
{
    struct Case {
        const char* name;
        const char* typedAfter; // after the cancelled sign-in
        const char* barAfterSend;
    };
    // Untouched, the held text goes and the bar empties; edited, the held text still goes and the
    // newer text stays in the bar.
    const Case cases[] = {
        {"untouched", "", ""}, // the send went, so the bar lets go
        {"edited", "吗", "请问吗"},
    };
    registerPeopleScreens();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        // Counted per case, since the first case already sent one.
        const auto sentBefore = requestsTo("/question/submit/sendchatmsg");
        auto screen = open<DDChatController>();
        kit::Button& send = screen->inputBar()->sendButton();
        typeAndSend(*screen, "请问");
        settle();
        EXPECT_TRUE(stack->presentedViewController()) << "the sign-in screen";
        EXPECT_EQ(screen->inputBar()->text(), "请问") << "kept while the send waits";
        EXPECT_FALSE(send.isEnabled()) << "held at the sign-in";
        // No row is added while the send waits.
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);

        // Cancelling the sign-in leaves everything as it is; a change of the text turns send on.
        stack->dismissViewController(false);
        settle();
        EXPECT_EQ(screen->inputBar()->text(), "请问");
        EXPECT_FALSE(send.isEnabled());
        // Only the edited case types after the cancel, and that change turns send back on.
        if (*c.typedAfter) {
            screen->inputBar()->textView().becomeFirstResponder();
            kit::testing::typeText(c.typedAfter);
            EXPECT_TRUE(send.isEnabled());
        }

        signIn(1);
        // The finished sign-in lets the held send go.
        DDUserManager::sharedInstance().callLoginFinishBLock();
        settle();
        EXPECT_EQ(screen->inputBar()->text(), c.barAfterSend);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
        // The button comes back on once the send has gone.
        waitFor([&] { return requestsTo("/question/submit/sendchatmsg") == sentBefore + 1 && send.isEnabled(); },
            "the send and the button back");
        // The held text goes, not the edited one.
        EXPECT_EQ(service.lastRequest("/question/submit/sendchatmsg")->field("content"), "请问");
        // Back to the root for the next case.
        stack->popToRootViewController(false);
        settle();
    }
}

// The user sent it: leaving the screen before signing in does not take the message back.
TEST_F(ChatSendingTest, SignedOutSendGoesAfterSignInEvenWhenTheScreenHasGone)
{
    struct Case {
        const char* name;
        std::function<void(DDChatController&)> send;
        const char* field; // what the message carries
        std::string value;
    };
    const auto image = picture();
    const Case cases[] = {
        {"text", [](DDChatController& s) { typeAndSend(s, "请问"); }, "content", "请问"},
        {"picture", [&](DDChatController& s) { s.postImg(image); }, "pics", pictureMessage(image)},
    };
    const std::string path = "/question/submit/sendchatmsg";
    registerPeopleScreens();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Signed out per case, so each send stops at the sign-in.
        DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
        const auto sentBefore = requestsTo(path);
        std::weak_ptr<DDChatController> gone;
        {
            // Only this scope and the stack hold the screen.
            auto screen = open<DDChatController>();
            gone = screen;
            c.send(*screen);
            settle();
            ASSERT_TRUE(stack->presentedViewController()) << "the sign-in screen";
            // Cancels the sign-in, then leaves the screen.
            stack->dismissViewController(false);
            settle();
            stack->popViewController(false);
            settle();
        }
        EXPECT_TRUE(gone.expired()) << "the waiting message does not keep the screen";
        signIn(1);
        DDUserManager::sharedInstance().callLoginFinishBLock();
        // The message still goes once the user signs in, though its screen is gone.
        waitFor([&] { return requestsTo(path) == sentBefore + 1; }, "the send after signing in");
        auto sent = service.lastRequest(path);
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->field(c.field), c.value);
        EXPECT_EQ(sent->field("qid"), "77");
        EXPECT_EQ(sent->field("ruid"), "2");
    }
}

// A text sent while the one before is still out shows in its own row at once and goes after it: the
// service gets each once, in the order typed.
TEST_F(ChatSendingTest, TextSentWhileAnotherIsOutGoesNextInItsOwnRow)
{
    const std::string path = "/question/submit/sendchatmsg";
    // Every send waits until released, so the first stays out while the second is typed.
    service.hold(path);
    signIn(1);
    auto screen = open<DDChatAskerController>();
    auto& rows = screen->model()->tableData;
    // Rows are counted after the load, so the two new ones are found by index.
    const auto before = rows.size();
    typeAndSend(*screen, "第一条");
    waitFor([&] { return requestsTo(path) == 1; }, "the first send");
    typeAndSend(*screen, "第二条");
    EXPECT_EQ(screen->inputBar()->text(), "");
    ASSERT_EQ(rows.size(), before + 2) << "each message in its own row";
    auto first = rows[before];
    auto second = rows[before + 1];
    EXPECT_EQ(first->content, "第一条");
    EXPECT_EQ(second->content, "第二条");
    EXPECT_TRUE(second->sending);
    // A second passes without the second send going out.
    kit::testing::advance(1);
    EXPECT_EQ(requestsTo(path), 1u) << "the second waits for the first";

    // The first release answers the first send; the second then goes out and is held in turn.
    service.release(path);
    waitFor([&] { return !first->sending && requestsTo(path) == 2; }, "the first row sent, the second's send");
    // The second is out now, but held.
    EXPECT_TRUE(second->sending);
    service.release(path);
    waitFor([&] { return !second->sending; }, "the second row sent");
    const auto sent = service.requests(path);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].field("content"), "第一条");
    EXPECT_EQ(sent[1].field("content"), "第二条");
    EXPECT_FALSE(first->sendFailed);
    EXPECT_FALSE(second->sendFailed);
}

TEST_F(ChatSendingTest, PictureGoesToTheStoreThenAsItsKey)
{
    signIn(1);
    auto screen = open<DDChatAskerController>();
    auto image = picture();
    // The key is worked out here the same way keyOf does.
    const auto jpeg = image->encodeJPEG(1.0);
    const std::string key = kit::md5Hex(std::string(jpeg.begin(), jpeg.end()));
    service.holdPuts(); // the row is looked at while the picture is still going up
    screen->postImg(image);
    kit::testing::runUntilIdle();
    auto row = lastRow(*screen);
    EXPECT_EQ(row->type, DDChatCellModel::Picture);
    EXPECT_TRUE(row->sending);
    auto view = std::dynamic_pointer_cast<DDChatMImgCell>(lastRowView(*screen));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->imgBtn().currentImage(), image) << "the local picture at once";
    EXPECT_TRUE(view->indicator().isAnimating());
    EXPECT_EQ(view->imgBtn().frame().size, (kit::Size{60, 80}));
    EXPECT_EQ(view->imgBtn().imageView()->frame(), view->imgBtn().bounds()) << "a small picture still fills it";

    // Lets the one held upload through by its key.
    service.releasePut(key);
    // The row stops sending only once the upload and then the message have gone.
    waitFor([&] { return !row->sending; }, "the picture's row sent");
    // The bucket holds the picture under that key.
    EXPECT_TRUE(service.object(DDSettings::ossBucket(), key));
    auto sent = service.lastRequest("/question/submit/sendchatmsg");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("pics"), "[\"" + key + "\"]");
    EXPECT_EQ(sent->field("qid"), "77");
    EXPECT_EQ(sent->field("ruid"), "2");
    EXPECT_FALSE(sent->field("content"));
    EXPECT_FALSE(row->sendFailed);
    // The row gets no thumbnail address after the send.
    EXPECT_EQ(row->imgUrl, "");
}

TEST_F(ChatSendingTest, PictureChosenWhileAnotherIsOutGetsItsOwnRowAndBothGoOnce)
{
    struct Case {
        const char* name;
        kit::ImagePtr first;
        kit::ImagePtr second;
        std::function<void()> hold; // where both pictures wait
        std::function<void(const Case&)> release;
    };
    const std::string sendPath = "/question/submit/sendchatmsg";
    // The first case holds both message sends; the second holds both uploads.
    const Case cases[] = {
        {"held as a message", picture(10), picture(50), [&] { service.hold(sendPath); },
            [&](const Case&) {
                service.release(sendPath);
                service.release(sendPath);
                service.answerJSON(sendPath, R"({"errNo":0})"); // no hold for the next case
            }},
        {"held going up", picture(100), picture(150), [&] { service.holdPuts(); },
            [&](const Case& c) {
                service.releasePut(keyOf(c.first));
                service.releasePut(keyOf(c.second));
            }},
    };
    signIn(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sentBefore = service.requests(sendPath).size();
        c.hold();
        auto screen = open<DDChatAskerController>();
        const auto rowsBefore = screen->model()->tableData.size();
        screen->postImg(c.first);
        kit::testing::runUntilIdle();
        // Taken right after each post, so each pointer is that picture's row.
        auto firstRow = lastRow(*screen);
        screen->postImg(c.second);
        kit::testing::runUntilIdle();
        auto secondRow = lastRow(*screen);
        ASSERT_EQ(screen->model()->tableData.size(), rowsBefore + 2) << "each picture its own row";
        EXPECT_EQ(firstRow->image, c.first);
        EXPECT_EQ(secondRow->image, c.second);
        EXPECT_TRUE(firstRow->sending);
        EXPECT_TRUE(secondRow->sending);

        // Releases both held requests; the message case then restores the plain answer.
        c.release(c);
        waitFor([&] { return !firstRow->sending && !secondRow->sending; }, "both rows sent");
        EXPECT_FALSE(firstRow->sendFailed);
        EXPECT_FALSE(secondRow->sendFailed);
        const auto sent = service.requests(sendPath);
        ASSERT_EQ(sent.size(), sentBefore + 2);
        // A multiset, since the order of the two picture messages is not checked; each key must
        // appear exactly once.
        std::multiset<std::string> pics;
        for (auto it = sent.begin() + std::ptrdiff_t(sentBefore); it != sent.end(); ++it)
            pics.insert(it->field("pics").value_or(""));
        EXPECT_EQ(pics, (std::multiset<std::string>{pictureMessage(c.first), pictureMessage(c.second)}))
            << "each picture's key once";
        // Both pictures reached the bucket.
        EXPECT_TRUE(service.object(DDSettings::ossBucket(), keyOf(c.first)));
        EXPECT_TRUE(service.object(DDSettings::ossBucket(), keyOf(c.second)));
        stack->popViewController(false);
        kit::testing::runUntilIdle();
    }
}

// A picture and a text sent close together take the conversation's one turn in the order sent:
// whatever holds the picture back, the text goes after it, each in its own row; a picture the store
// refuses is marked and lets the text go.
TEST_F(ChatSendingTest, TextSentWhileAPictureIsOutGoesAfterIt)
{
    const std::string sendPath = "/question/submit/sendchatmsg";
    struct Case {
        const char* name;
        kit::ImagePtr image;
        std::string heldAt; // where the picture waits while the text is sent
        std::function<void()> hold;
        std::function<void()> release;
        bool refused;
    };
    // Distinct blue values give each case its own key.
    const auto waitingAsMessage = picture(20);
    const auto goingUp = picture(60);
    const auto refused = picture(200);
    // Once the store holds its uploads it holds them for every case after: the message case goes first.
    const Case cases[] = {
        {"its message out", waitingAsMessage, sendPath, [&] { service.hold(sendPath); },
            [&] {
                service.answerJSON(sendPath, R"({"errNo":0})"); // ends the hold for the text
                service.release(sendPath);
            },
            false},
        {"going up", goingUp, uploadPath(goingUp), [&] { service.holdPuts(); },
            [&] { service.releasePut(keyOf(goingUp)); }, false},
        {"refused by the store", refused, uploadPath(refused),
            [&] {
                // The store refuses this one key with 403 and holds its upload.
                service.setPutStatus(keyOf(refused), 403);
                service.holdPuts();
            },
            [&] { service.releasePut(keyOf(refused)); }, true},
    };
    signIn(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hold();
        auto screen = open<DDChatAskerController>();
        auto& rows = screen->model()->tableData;
        const auto rowsBefore = rows.size();
        const auto sentBefore = service.requests(sendPath).size();
        // heldAt is where this case's picture waits; counting it first lets the wait below see the
        // new request.
        const auto heldBefore = service.requests(c.heldAt).size();
        screen->postImg(c.image);
        // Waits until the picture's held request has arrived, so the text is sent while the
        // picture is still out.
        waitFor([&] { return service.requests(c.heldAt).size() == heldBefore + 1; }, "the held request");
        const auto sentWhileHeld = service.requests(sendPath).size();
        typeAndSend(*screen, "看这张");
        kit::testing::advance(1);
        EXPECT_EQ(service.requests(sendPath).size(), sentWhileHeld) << "the text waits for the picture";
        ASSERT_EQ(rows.size(), rowsBefore + 2) << "each in its own row";
        auto pictureRow = rows[rowsBefore];
        auto textRow = rows[rowsBefore + 1];
        EXPECT_EQ(pictureRow->image, c.image);
        EXPECT_EQ(textRow->content, "看这张");

        c.release();
        waitFor([&] { return !pictureRow->sending && !textRow->sending; }, "both rows sent");
        // Only the refused picture fails, and only its row shows the failed mark.
        EXPECT_EQ(pictureRow->sendFailed, c.refused);
        EXPECT_EQ(rowView(*screen, int(rowsBefore))->failedMark().isHidden(), !c.refused);
        EXPECT_FALSE(textRow->sendFailed);
        // In order: the picture's key when it went up, then the text; a refused picture never goes
        // as a message, so only the text is left.
        std::vector<std::string> expected{"看这张"};
        if (!c.refused)
            expected.insert(expected.begin(), pictureMessage(c.image));
        EXPECT_EQ(messagesAfter(sentBefore), expected);
        stack->popViewController(false);
        kit::testing::runUntilIdle();
    }
}

TEST_F(ChatSendingTest, FailedUploadStopsTheSpinnerAndSaysSo)
{
    // Every upload is refused with 403.
    service.setPutStatus(403);
    signIn(1);
    auto screen = open<DDChatAskerController>();
    screen->postImg(picture());
    auto row = lastRow(*screen);
    waitFor([&] { return !row->sending; }, "the picture's row sent");
    EXPECT_TRUE(row->sendFailed);
    EXPECT_FALSE(lastRowView(*screen)->indicator().isAnimating());
    EXPECT_EQ(overlayText(), "图片上传失败");
    // A failed upload means no message send at all.
    EXPECT_EQ(requestsTo("/question/submit/sendchatmsg"), 0u);
}

TEST_F(ChatSendingTest, MessageUnderWayAtThePopRunsToItsEnd)
{
    struct Case {
        const char* name;
        std::function<void(DDChatController&)> send;
        std::string path; // held until the screen has gone
        const char* answer; // the service's answer to the messages
        std::vector<std::string> carried; // what the messages carry, in order
        const char* shown; // what the overlay says then; none: nothing
    };
    const Case cases[] = {
        {"refused text", [](DDChatController& s) { typeAndSend(s, "喂"); }, "/question/submit/sendchatmsg",
            R"({"errNo":3,"errmsg":""})", {"喂"}, "用户未登录"},
        {"picture", [](DDChatController& s) { s.postImg(picture()); }, uploadPath(picture()), R"({"errNo":0})",
            {pictureMessage(picture())}, nullptr},
        {"picture with a text waiting behind it",
            [](DDChatController& s) {
                // picture(30) is built again below for its path and message; the same pixels are
                // expected to give the same JPEG and so the same key.
                s.postImg(picture(30));
                typeAndSend(s, "再看");
            },
            uploadPath(picture(30)), R"({"errNo":0})", {pictureMessage(picture(30)), "再看"}, nullptr},
    };
    signIn(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears any tip left by the last case.
        kit::StatusOverlay::shared().dismiss();
        // The answer every message send gets in this case.
        service.answerJSON("/question/submit/sendchatmsg", c.answer);
        const size_t sentBefore = requestsTo("/question/submit/sendchatmsg");
        // Holds this case's first request, text send or upload, until the screen has gone.
        service.hold(c.path);
        std::weak_ptr<DDChatController> gone;
        {
            auto screen = open<DDChatAskerController>();
            gone = screen;
            c.send(*screen);
            waitFor([&] { return requestsTo(c.path) == 1; }, "the send");
            stack->popViewController(false);
        }
        EXPECT_TRUE(gone.expired()) << "nothing under way keeps the screen";
        // The picture's key goes once the picture is up, what waited behind it goes next, and the
        // answer is still told.
        service.release(c.path);
        // Counts answered sends rather than arrived ones, so every reply has come back before the
        // checks.
        waitFor([&] { return service.answered("/question/submit/sendchatmsg") == sentBefore + c.carried.size(); },
            "every send answered");
        kit::testing::runUntilIdle();
        EXPECT_EQ(messagesAfter(sentBefore), c.carried) << "each once, in the order sent";
        if (c.shown) {
            // In the refused-text case, the tip still shows after the screen has gone.
            waitFor([&] { return kit::StatusOverlay::shared().isVisible(); }, "the tip");
            EXPECT_EQ(overlayText(), c.shown);
        }
        // Six seconds later, any tip has gone away.
        kit::testing::advance(6);
        EXPECT_FALSE(kit::StatusOverlay::shared().isVisible());
    }
}

TEST_F(ChatSendingTest, AvatarOpensTheSendersCard)
{
    registerPeopleScreens();
    // A tab bar at the window root with the stack as its one tab, also stored in the global
    // RootTabBarController before the screen opens.
    auto tabs = std::make_shared<kit::TabBarController>();
    tabs->setViewControllers({stack});
    window->setRootViewController(tabs);
    RootTabBarController = tabs;
    kit::testing::runUntilIdle();
    signIn(1);
    auto screen = open<DDChatAskerController>();
    // Row 0 is the asker's message, which is the viewer's own since user 1 signed in.
    auto own = std::static_pointer_cast<ZDChatBaseCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(own->avatarBtn().currentImage(), UIImage::dd_defaultGrayAvatar()) << "an empty address: the grey avatar";
    kit::testing::tap(own->avatarBtn());
    settle();
    // The root, the chat screen and the card pushed on top.
    ASSERT_EQ(stack->viewControllers().size(), 3u);
    auto card = std::dynamic_pointer_cast<DDNormalUserCardController>(stack->viewControllers().back());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->uid(), kit::Value(1)) << "the viewer's own card";
}
