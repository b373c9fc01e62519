/*
 * Tests MessageComposeViewController with the local composer, which writes each sent message as a
 * JSON line to outboxFile, and with the sms canSend setting in device.json, which decides whether
 * sending works. A Recorder delegate notes each result and, unless told not to, calls the base
 * implementation, which closes the composer. Each case clears the outbox and the settings first,
 * and TearDown clears them again afterwards. The keyboard tests create the shared keyboard before
 * a new window, then tap the draft so that typing reaches it.
 */
#include "kit/media/MessageComposeViewController.h"

#include "kit/device/JsonLines.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/Keyboard.h"
#include "kit/ui/controls/TextView.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace messagecompose {

constexpr const char* kNumber = "13600000000";
// The same text serves to find the draft view and to compare with what the outbox receives.
constexpr const char* kBody = "推荐你用Tillora,https://www.tillora.com/share?from=iosyaoqing,我的邀请码是DS1001.";

// Setting closes to false skips the base implementation, so the composer stays open and a second
// tap can be tested.
class Recorder : public kit::MessageComposeViewControllerDelegate {
public:
    void messageComposeViewControllerDidFinishWithResult(
        kit::MessageComposeViewController& controller, kit::MessageComposeResult result) override
    {
        results.push_back(result);
        if (closes)
            kit::MessageComposeViewControllerDelegate::messageComposeViewControllerDidFinishWithResult(
                controller, result);
    }
    std::vector<kit::MessageComposeResult> results;
    bool closes = true;
};

class MessageComposeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::RunLoop::main().useManualClock(1'700'000'000);
        reset();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }
    // Removes this test's outbox and settings so they do not reach later tests.
    void TearDown() override { reset(); }

    static void reset()
    {
        std::filesystem::remove(kit::dataHome() / kit::LocalMessageComposer::outboxFile);
        std::filesystem::remove(kit::dataHome() / "device.json");
    }

    // A window made after the keyboard, which then serves its inputs.
    void showWithKeyboard()
    {
        // Creating the keyboard first is the point: the window made next is the one it serves.
        kit::Keyboard::shared();
        window = std::make_shared<kit::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }

    std::shared_ptr<kit::MessageComposeViewController> present()
    {
        auto composer = std::make_shared<kit::MessageComposeViewController>();
        composer->setRecipients({kNumber});
        composer->setBody(kBody);
        composer->setMessageComposeDelegate(recorder);
        root->presentViewController(composer, true);
        kit::testing::runUntilIdle();
        return composer;
    }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<kit::ViewController> root = std::make_shared<kit::ViewController>();
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// Nothing leaves the phone before the person chooses; "发送" sends the draft once, "取消" nothing,
// and the delegate closes the composer (one that does not leaves it, and a second tap does nothing).
TEST_F(MessageComposeTest, OnlySendPutsTheDraftOutOnceAndEitherChoiceCloses)
{
    struct Case {
        const char* tap;
        bool canSend;
        bool closes;
        kit::MessageComposeResult result;
        std::size_t sent;
    };
    // Cancel never sends; send with the service on sends once and reports Sent; with the service
    // off it reports Failed and sends nothing; and a delegate that does not close still sees only
    // one result.
    const Case cases[] = {
        {kit::MessageComposeViewController::cancelTitle, true, true, kit::MessageComposeResult::Cancelled, 0},
        {kit::MessageComposeViewController::sendTitle, true, true, kit::MessageComposeResult::Sent, 1},
        {kit::MessageComposeViewController::sendTitle, false, true, kit::MessageComposeResult::Failed, 0},
        {kit::MessageComposeViewController::sendTitle, true, false, kit::MessageComposeResult::Sent, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tap) + (c.canSend ? "" : ", no service") + (c.closes ? "" : ", left open"));
        // Each case starts with an empty outbox, so the count checked below belongs to this case
        // alone.
        reset();
        std::ofstream(kit::dataHome() / "device.json") << kit::Value{{"sms", {{"canSend", c.canSend}}}}.dump();
        recorder->results.clear();
        recorder->closes = c.closes;
        auto composer = present();
        auto& shown = *composer->view();
        for (const char* text : {kit::MessageComposeViewController::titleText, kNumber, kBody})
            EXPECT_TRUE(kit::testing::findViewByText(shown, text)) << text;
        // Presenting alone must not write to the outbox.
        EXPECT_TRUE(kit::readJsonLines(kit::LocalMessageComposer::outboxFile).empty()) << "nothing before a choice";

        auto button = kit::testing::findViewByText(shown, c.tap);
        ASSERT_TRUE(button);
        kit::testing::tap(*button);
        // A second tap on a composer left open must add neither a result nor a message.
        if (!c.closes)
            kit::testing::tap(*button);
        kit::testing::advance(1);
        EXPECT_EQ(root->presentedViewController() == nullptr, c.closes);
        // Exactly one result per case, which also shows that the second tap was ignored.
        EXPECT_EQ(recorder->results, std::vector<kit::MessageComposeResult>{c.result});
        const auto outbox = kit::readJsonLines(kit::LocalMessageComposer::outboxFile);
        ASSERT_EQ(outbox.size(), c.sent);
        if (c.sent) {
            EXPECT_EQ(outbox[0]["recipients"], kit::Value::array({kNumber}));
            EXPECT_EQ(outbox[0]["body"], kBody);
        }
        if (!c.closes)
            root->dismissViewController(false);
    }
}

// As on a phone, the person edits the draft before it goes: on the smallest phone the draft and
// "发送" rise above the keyboard, each line typed shows in the draft, and what goes is the edited text.
TEST_F(MessageComposeTest, TheDraftIsEditedAboveTheKeyboardAndGoesAsEdited)
{
    // The smallest screen leaves the least room above the keyboard.
    ASSERT_TRUE(kit::Screen::main().selectDevice("iphone4"));
    showWithKeyboard();
    auto composer = present();
    auto draft = std::dynamic_pointer_cast<kit::TextView>(kit::testing::findViewByText(*composer->view(), kBody));
    ASSERT_TRUE(draft);
    kit::testing::tap(*draft);
    // Waits out the keyboard's animation so its frame is final before any position is compared.
    kit::testing::advance(kit::Keyboard::animationDuration);
    ASSERT_TRUE(draft->isFirstResponder());

    const double keyboardTop = kit::Keyboard::shownFrame().minY();
    auto onScreen = [](const kit::View& view) { return view.convertRect(view.bounds(), nullptr); };
    auto send = kit::testing::findViewByText(*composer->view(), kit::MessageComposeViewController::sendTitle);
    std::string typed;
    // Twelve added lines outgrow the draft's box, so the draft must scroll to keep the line being
    // typed inside the box and above the keyboard.
    for (int line = 1; line <= 12; ++line) {
        SCOPED_TRACE(line);
        const std::string words = "\n第" + std::to_string(line) + "行：周末来我家看看大棚";
        ASSERT_TRUE(kit::Keyboard::shared().type(words));
        typed += words;
        kit::testing::runUntilIdle();
        const kit::Rect box = onScreen(*draft->superview());
        // The caret's line, converted to screen coordinates like the box.
        const kit::Rect caretLine = draft->convertRect(draft->typingRect(), nullptr);
        EXPECT_LE(box.maxY(), keyboardTop);
        EXPECT_LE(onScreen(*send).maxY(), keyboardTop);
        EXPECT_GE(caretLine.minY(), box.minY());
        EXPECT_LE(caretLine.maxY(), box.maxY());
    }

    kit::testing::tap(*send);
    kit::testing::advance(1);
    const auto outbox = kit::readJsonLines(kit::LocalMessageComposer::outboxFile);
    ASSERT_EQ(outbox.size(), 1u);
    // The sent body is the original text followed by everything typed, so typing landed after the
    // original.
    EXPECT_EQ(outbox[0]["body"], kBody + typed);
}

// A draft erased to blanks cannot be sent; words typed again can.
TEST_F(MessageComposeTest, AnEmptiedDraftCannotBeSent)
{
    showWithKeyboard();
    auto composer = present();
    auto draft = std::dynamic_pointer_cast<kit::TextView>(kit::testing::findViewByText(*composer->view(), kBody));
    ASSERT_TRUE(draft);
    auto send = std::dynamic_pointer_cast<kit::Button>(
        kit::testing::findViewByText(*composer->view(), kit::MessageComposeViewController::sendTitle));
    ASSERT_TRUE(send);
    kit::testing::tap(*draft);
    kit::testing::advance(kit::Keyboard::animationDuration);
    // Each delete is asserted, so a refused delete ends the test instead of looping forever.
    while (!draft->text().empty())
        ASSERT_TRUE(kit::Keyboard::shared().deleteBackward());
    // Only a space and a newline remain, and the draft counts as empty.
    ASSERT_TRUE(kit::Keyboard::shared().type(" \n"));
    kit::testing::runUntilIdle();
    EXPECT_FALSE(send->isEnabled());
    // A tap on the disabled button reports no result and writes nothing.
    kit::testing::tap(*send);
    kit::testing::advance(1);
    EXPECT_TRUE(recorder->results.empty());
    EXPECT_TRUE(kit::readJsonLines(kit::LocalMessageComposer::outboxFile).empty());

    ASSERT_TRUE(kit::Keyboard::shared().type("周末来看大棚"));
    kit::testing::runUntilIdle();
    kit::testing::tap(*send);
    kit::testing::advance(1);
    const auto outbox = kit::readJsonLines(kit::LocalMessageComposer::outboxFile);
    ASSERT_EQ(outbox.size(), 1u);
    // The leading blanks are sent as typed; nothing trims the body.
    EXPECT_EQ(outbox[0]["body"], " \n周末来看大棚");
}

} // namespace messagecompose
