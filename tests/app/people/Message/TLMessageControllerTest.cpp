#include "app/people/Message/TLMessageController.h"

#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "kit/foundation/RunLoop.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char* kPage = R"({"errNo":0,"list":[{"id":1,"type":100,"extraId1":"30001"}]})";

class TLMessageControllerTest : public ::testing::Test {
protected:
    TLMessageControllerTest()
    {
        setenv("TILLORA_BASE_URL", service.baseURL().c_str(), 1);
        service.answerJSON("/usermsg/list2", kPage);
    }

    size_t listRequests() const
    {
        size_t count = 0;
        for (const auto& request : service.requests())
            count += request.path == "/usermsg/list2";
        return count;
    }

    // Runs the loop until the list has been asked for `count` times in all.
    void waitForListRequests(size_t count)
    {
        EXPECT_TRUE(kit::RunLoop::main().runUntil(
            [&] { return listRequests() >= count; }, tillora::test::kExchangeGuardSeconds));
    }

    // The root tab bar with a home stack and the message stack, `selected` in front.
    void showTabs(std::size_t selected)
    {
        auto tabs = std::make_shared<kit::TabBarController>();
        tabs->setViewControllers(
            {kit::NavigationController::initWithRootViewController(std::make_shared<kit::ViewController>()),
                kit::NavigationController::initWithRootViewController(TLMessageController::sharedMessageController())});
        tabs->setSelectedIndex(selected);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        kit::testing::runUntilIdle();
    }

    tillora::test::FakeService service;
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
};

TEST_F(TLMessageControllerTest, FollowsTheCurrentUser)
{
    auto messages = TLMessageController::sharedMessageController();
    EXPECT_EQ(messages, TLMessageController::sharedMessageController());
    EXPECT_FALSE(messages->messageModel());

    DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", 8}}));
    ASSERT_TRUE(kit::RunLoop::main().runUntil(
        [&] { return messages->messageModel().has_value(); }, tillora::test::kExchangeGuardSeconds));
    auto sent = service.lastRequest("/usermsg/list2");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->field("pn"), "0");
    EXPECT_EQ(sent->field("rn"), "20");
    EXPECT_EQ((*messages->messageModel())["list"].size(), 1u);

    DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
    EXPECT_FALSE(messages->messageModel()) << "sign-out empties the list";
}

TEST_F(TLMessageControllerTest, PushMessagesReloadAndSetTheMessageDot)
{
    struct Case {
        const char* payload;
        bool reloads;
        bool dotHidden;
    };
    const Case cases[] = {
        {R"({})", true, false},
        {R"({"mt":0})", true, false},
        {R"({"mt":"1"})", true, true},
        {R"({"mt":1})", true, true},
        {R"({"mt":2})", false, true},
        {R"({"mt":"7"})", false, true},
    };
    auto messages = TLMessageController::sharedMessageController();
    showTabs(0);
    auto dot = DDRedDotManager::sharedManager().msgTabRedDot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const size_t before = listRequests();
        dot->setHidden(!c.dotHidden);
        messages->didReceiveRemotNotificationWithInfo(kit::Value::parse(c.payload));
        EXPECT_EQ(dot->isHidden(), c.dotHidden);
        // A reload of our own follows as a marker: the count shows whether the push asked too.
        messages->loadMsgList();
        waitForListRequests(before + 1 + c.reloads);
        kit::testing::runUntilIdle();
        EXPECT_EQ(listRequests(), before + 1 + c.reloads);
    }
}

TEST_F(TLMessageControllerTest, PushLeavesTheDotAloneWhileTheListIsInFront)
{
    auto messages = TLMessageController::sharedMessageController();
    showTabs(1);
    auto dot = DDRedDotManager::sharedManager().msgTabRedDot();
    dot->setHidden(true);
    messages->didReceiveRemotNotificationWithInfo(kit::Value::parse(R"({"mt":0})"));
    EXPECT_TRUE(dot->isHidden());
    waitForListRequests(1);
}

} // namespace
