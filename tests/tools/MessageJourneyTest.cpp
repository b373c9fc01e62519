// A farmer's messages on the demo service: a push message dropped into the phone's notification
// folder reloads the list and sets the message tab's dot, and a message opens its question.
#include "tests/tools/DemoServiceFixture.h"

#include "app/AppDelegate.h"
#include "app/Library/DDRedDotManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDUser.h"
#include "app/Main/DDTabBarController.h"
#include "app/people/Message/TLMessageCell.h"
#include "app/people/Message/TLMessageController.h"
#include "app/people/Message/TLMessageModel.h"
#include "app/questions/Detail/DDQBHeaderView.h"
#include "app/questions/Detail/DDQbController.h"
#include "kit/device/RemoteNotifications.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Label.h"
#include "tests/support/FakeService.h"

#include <filesystem>
#include <fstream>

namespace {

class MessageJourneyTest : public AppJourneyTest {
protected:
    // As another device would: the service's list changes while this phone looks elsewhere.
    void deleteOnTheService(std::int64_t id) { payload("/usermsg/submit/del", {{"id", id}}); }

    // What the push service delivers: a JSON file in the phone's notification folder.
    static void dropPush(const kit::Value& push)
    {
        auto folder = kit::LocalRemoteNotifications::inboxFolder();
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "push-1.json") << push.dump();
    }

    static std::size_t listed()
    {
        const auto& model = TLMessageController::sharedMessageController()->messageModel();
        return model ? model->list.size() : 0;
    }
};

TEST_F(MessageJourneyTest, APushReloadsTheListAndAMessageOpensItsQuestion)
{
    app = AppDelegate::launch(kit::Value::object());
    ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().appinfo() != nullptr; }));
    settle();
    auto tabs = RootTabBarController.lock();

    // Signing in loads the messages.
    auto answer = payload("/user/submit/login", {{"phone", "13800001001"}, {"pwd", "tillora1001"}});
    DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>(answer["userinfo"]));
    ASSERT_TRUE(waitFor([] { return listed() == 12; }));
    const auto first = TLMessageController::sharedMessageController()->messageModel()->list.front()->id;

    // Looking at the feed, a push arrives after the service's list changed.
    auto& dot = DDRedDotManager::sharedManager().msgTabRedDot();
    dot->setHidden(true);
    deleteOnTheService(first);
    dropPush({{"mt", 0}, {"aps", {{"alert", "专家回答了你的问题"}}}});
    kit::testing::advance(1.5); // the phone looks into its notification folder
    ASSERT_TRUE(waitFor([] { return listed() == 11; }));
    EXPECT_FALSE(dot->isHidden());
    EXPECT_FALSE(std::filesystem::exists(kit::LocalRemoteNotifications::inboxFolder() / "push-1.json"));

    // Opening the tab hides the dot; a message about a question opens it.
    tapText("消息");
    ASSERT_EQ(tabs->selectedIndex(), DDTabBarController::MessageSlot);
    EXPECT_TRUE(dot->isHidden());
    auto messages = TLMessageController::sharedMessageController();
    kit::testing::runUntilIdle();
    std::shared_ptr<TLMessageItemModel> question;
    for (const auto& message : messages->messageModel()->list) {
        const auto type = message->type();
        if (!question && (type == 100 || (type >= 111 && type <= 118)))
            question = message;
    }
    ASSERT_NE(question, nullptr);
    tapText(question->typeTitle);
    auto* stack = messages->navigationController();
    auto* detail = dynamic_cast<DDQbController*>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->qid(), kit::Value(question->extraId1));
    ASSERT_TRUE(waitFor([&] { return detail->model() != nullptr; }));
    EXPECT_EQ(detail->headerView()->titleLabel()->text(), question->title);
}

} // namespace
