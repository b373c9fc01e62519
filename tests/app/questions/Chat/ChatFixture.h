/*
 * Builds a fake service that answers the chat load with one asker message at time 1000 and one
 * answerer reply at 1100, and accepts every send. The fixture then offers helpers that push a chat
 * screen onto a shown navigation stack and wait out its load. The constructor must run before any
 * screen is made, so the storage endpoint and keys already exist when one is. Tests may replace
 * the canned answers before calling open(). The remaining helpers sign a user in, count the
 * requests to a path, and type a text and press send.
 */
#pragma once
// A conversation screen on a navigation stack in a headless phone, against the fake service: the
// asker is user 1, the answerer user 2.
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/NetManager/DDNetManager.h"
#include "app/questions/Chat/DDChatController.h"
#include "app/questions/Chat/DDChatImgCells.h"
#include "app/questions/Chat/DDChatTextCells.h"
#include "app/questions/Model/DDChatCellModel.h"
#include "app/questions/Model/DDChatModel.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/InputBar.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/controls/TextView.h"
#include "tests/support/FakeService.h"
#include "tests/support/ScreenFixture.h"

#include <cstdlib>
#include <fstream>
#include <string>

// A message of the asker (isreply 0) or the answerer, sent at the time given.
inline std::string chatMessage(int uid, const std::string& content, long sendtime)
{
    // isreply follows the uid alone, so only uid 2 is marked as a reply; sendtime goes as a
    // string, so 1000 becomes "1000".
    return kit::Value{
        {"uid", uid}, {"isreply", uid == 2 ? 1 : 0}, {"content", content}, {"sendtime", std::to_string(sendtime)}}
        .dump();
}

inline std::string chatAnswer(const std::string& messages)
{
    // Takes messages already joined with commas, as callers build them; an empty string gives an
    // empty list.
    return R"({"errNo":0,"asker":{"id":1,"name":"问者","portraitThumb":""},)"
           R"("replier":{"id":2,"name":"专家","portraitThumb":""},"list":[)" +
        messages + "]}";
}

class ChatFixture : public ServiceScreenFixture {
protected:
    ChatFixture()
    {
        // Sends picture uploads to the fake service, so their paths show up among its requests.
        setenv("TILLORA_OSS_ENDPOINT", service.baseURL().c_str(), 1);
        std::ofstream(kit::dataHome() / "keys.json")
            << R"({"oss_access_key_id":"LTAI0123456789AB","oss_access_key_secret":"abcdefghijklmnopqrstuvwxyz0123"})";
        service.answerJSON("/question/chatn",
            chatAnswer(chatMessage(1, "叶子发黄怎么办", 1000) + "," + chatMessage(2, "先看根部", 1100)));
        service.answerJSON("/question/submit/sendchatmsg", R"({"errNo":0})");
    }

    void SetUp() override
    {
        ScreenFixture::SetUp();
        show(stack);
    }

    static void signIn(int uid)
    {
        // The signed-in user decides which rows count as the viewer's own; tests sign out by
        // passing nullptr instead.
        DDUserManager::sharedInstance().triggerUserKovWithUser(
            TLModel::modelOfClass<DDUser>({{"id", uid}, {"portraitThumb", ""}}));
    }

public: // tables of cases open screens from lambdas
    // Pushes the screen and waits for its load to answer.
    template <class Screen> std::shared_ptr<Screen> open()
    {
        // Question 77 with answerer 2, which the load and send requests carry as qid and ruid.
        auto screen = Screen::initWithQid("77", "2");
        stack->pushViewController(screen, false);
        kit::testing::runUntilIdle();
        waitFor([&] { return !screen->showLoading(); }, "the screen's load");
        return screen;
    }

protected:
    size_t requestsTo(const std::string& path) const
    {
        size_t count = 0;
        for (const auto& request : service.requests())
            count += request.path == path;
        return count;
    }

    // Types into the bar and presses send.
    static void typeAndSend(DDChatController& screen, const std::string& text)
    {
        screen.inputBar()->textView().becomeFirstResponder();
        kit::testing::typeText(text);
        kit::testing::tap(screen.inputBar()->sendButton());
    }

    std::shared_ptr<kit::NavigationController> stack =
        kit::NavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
};
