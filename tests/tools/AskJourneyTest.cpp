// A farmer asks from the tab bar's quick-ask button on the demo service: three saved photos, one of
// which the object store refuses the first time, then the question first in the refreshed feed; and
// a question left unsent, back in the form at its next opening.
#include "tests/tools/DemoServiceFixture.h"

#include "app/AppDelegate.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/Widget/DDAssetView.h"
#include "app/Library/Widget/DDButton.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDTextField.h"
#include "app/Main/MainStoryboard.h"
#include "app/people/PeopleScreens.h"
#include "app/questions/Ask/DDAskImageContainerView.h"
#include "app/questions/Ask/TLAskController.h"
#include "app/questions/Home/TLHomeController.h"
#include "app/questions/Model/DDHomeModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "kit/ui/lists/CollectionView.h"
#include "kit/ui/Window.h"
#include "tests/support/FakeService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

class AskJourneyTest : public JourneyTest {
protected:
    AskJourneyTest() : JourneyTest(true)
    {
        // The pictures go to a store that can refuse one of them; the questions to the demo service.
        setenv("TILLORA_OSS_ENDPOINT", objectStore.baseURL().c_str(), 1);
        registerMainStoryboard();
        registerPeopleScreens();
        kit::testing::advance(0); // the manual clock: transitions end when the test moves it
        std::ofstream(kit::dataHome() / "device.json") << R"({"photos": {"authorization": "authorized"}})";
    }
    ~AskJourneyTest() override { DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr); }

    void SetUp() override
    {
        // Three of the service's own pictures (of three crops, so three keys), saved on the phone.
        for (const char* name : {"q30032_1", "q30031_1", "q30030_1"}) {
            auto bytes = fetch(service.baseURL() + "/img/" + name + ".jpg");
            ASSERT_TRUE(bytes) << name;
            std::filesystem::create_directories(kit::LocalPhotoLibrary::folder());
            std::ofstream(kit::LocalPhotoLibrary::folder() / (std::string(name) + ".jpg"), std::ios::binary) << *bytes;
        }
    }

    // Launched, signed in as the sample user, with the feed's first page on screen.
    void launch()
    {
        app = AppDelegate::launch(kit::Value::object());
        ASSERT_TRUE(waitFor([] { return DDUserManager::sharedInstance().hasLogin(); }));
        ASSERT_TRUE(waitFor([this] { return home() && home()->model()->list.size() >= 20; }));
        settle();
    }

    std::shared_ptr<TLHomeController> home() const
    {
        auto stack =
            std::dynamic_pointer_cast<kit::NavigationController>(RootTabBarController.lock()->viewControllers()[0]);
        return std::dynamic_pointer_cast<TLHomeController>(stack->viewControllers().front());
    }

    // The form the quick-ask button opens, or none.
    std::shared_ptr<TLAskController> openForm() const
    {
        auto tabs = RootTabBarController.lock();
        auto buttons = kit::testing::findViews<DDButton>(tabs->tabBar());
        auto quickAsk = std::find_if(
            buttons.begin(), buttons.end(), [](const auto& b) { return b->eventKey() == "event_tab_quickAsk"; });
        EXPECT_NE(quickAsk, buttons.end());
        if (quickAsk == buttons.end())
            return nullptr;
        kit::testing::tap(**quickAsk);
        settle();
        auto stack = std::dynamic_pointer_cast<kit::NavigationController>(tabs->presentedViewController());
        if (!stack)
            return nullptr;
        return std::dynamic_pointer_cast<TLAskController>(stack->viewControllers().front());
    }

    static void typeInto(kit::View& input, const std::string& text)
    {
        kit::testing::tap(input);
        kit::testing::typeText(text);
    }

    // The newest question on the service.
    kit::Value newestQuestion()
    {
        auto page = payload("/question/latest2", {{"precreatetime", ""}});
        for (const auto& item : page["list"])
            if (item.value("item_type", 0) == 1)
                return item;
        return kit::Value::object();
    }

    std::vector<std::string> uploadedKeys() const
    {
        std::vector<std::string> keys;
        for (const auto& request : objectStore.requests())
            if (request.method == "PUT")
                keys.push_back(request.path.substr(request.path.rfind('/') + 1));
        return keys;
    }

    tillora::test::FakeService objectStore;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(AskJourneyTest, ThreePhotosOneRefusedThenTheQuestionLeadsTheRefreshedFeed)
{
    launch();
    const std::string title = "大棚黄瓜叶片背面有白色霉层";
    ASSERT_EQ(kit::findTextOnScreen(title), nullptr);

    auto form = openForm();
    ASSERT_NE(form, nullptr);
    typeInto(*form->titleField(), title);
    form->view()->endEditing(true);
    settle();

    // The grid shows the saved photos after the camera tile; the finger picks all three.
    auto grid = form->assetView();
    // The thumbnails made since launch, off the main loop.
    ASSERT_TRUE(waitFor([&] { return grid->assets().size() == 3; }));
    settle();
    for (int item = 1; item <= 3; ++item) {
        auto tile = grid->collectionView().cellForItemAtIndexPath({0, item});
        ASSERT_NE(tile, nullptr) << item;
        kit::testing::tap(*tile);
        settle();
    }
    // Each photo is fitted off the main loop and joins the form when it is ready.
    ASSERT_TRUE(waitFor([&] { return form->imageContainerView()->images().size() == 3; }));

    // The store holds the three uploads until it has refused the second one.
    objectStore.holdPuts();
    tapText("提交");
    ASSERT_TRUE(waitFor([&] { return uploadedKeys().size() == 3; }));
    const auto keys = uploadedKeys();
    objectStore.setPutStatus(keys[1], 500);
    for (const auto& key : keys)
        objectStore.releasePut(key);
    ASSERT_TRUE(waitFor([&] { return form->submitButton()->isEnabled(); }));
    EXPECT_EQ(kit::StatusOverlay::shared().text(), "1张图片上传失败，请重新提交");
    EXPECT_NE(RootTabBarController.lock()->presentedViewController(), nullptr) << "the form stays with its photos";
    EXPECT_EQ(form->imageContainerView()->images().size(), 3u);
    EXPECT_NE(newestQuestion().value("content", ""), title) << "nothing was created";

    // The second sending uploads all three again, and this time the store takes them.
    objectStore.setPutStatus(keys[1], 200);
    tapText("提交");
    ASSERT_TRUE(waitFor([] { return kit::StatusOverlay::shared().text() == "提问成功"; }));
    settle();
    EXPECT_EQ(RootTabBarController.lock()->presentedViewController(), nullptr);

    auto created = newestQuestion();
    EXPECT_EQ(created.value("content", ""), title);
    ASSERT_EQ(created["picUrls"].size(), 3u);
    for (const auto& address : created["picUrls"]) {
        const auto text = address.get<std::string>();
        const auto key = text.substr(text.rfind('/') + 1);
        EXPECT_TRUE(objectStore.object(DDSettings::ossBucket(), key)) << "the question names a stored picture: " << key;
    }

    // The feed learns of it when pulled down.
    auto feed = home();
    ASSERT_NE(feed->model()->list.size(), 0u);
    kit::testing::swipe(*app->window, {187, 150}, {187, 450});
    ASSERT_TRUE(waitFor([&] {
        auto first = std::dynamic_pointer_cast<TLQuestionModel>(feed->model()->list.front());
        return first && first->content == title;
    }));
    settle();
    EXPECT_NE(kit::findTextOnScreen(title), nullptr);
}

TEST_F(AskJourneyTest, AnUnsentQuestionIsBackAtTheNextOpening)
{
    launch();
    auto form = openForm();
    ASSERT_NE(form, nullptr);
    typeInto(*form->titleField(), "小麦返青期叶尖发黄");
    typeInto(*form->contentTextView(), "浇过一次水，施了尿素。");
    typeInto(*form->cropField(), "小麦");
    form.reset();
    tapText("取消");
    EXPECT_EQ(RootTabBarController.lock()->presentedViewController(), nullptr);

    auto again = openForm();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->titleField()->text(), "小麦返青期叶尖发黄");
    EXPECT_EQ(again->contentTextView()->text(), "浇过一次水，施了尿素。");
    EXPECT_EQ(again->cropField()->text(), "小麦");
    EXPECT_EQ(again->askContentModel()->content, "小麦返青期叶尖发黄");
    EXPECT_TRUE(again->imageContainerView()->images().empty()) << "photos are not kept";
}

} // namespace
