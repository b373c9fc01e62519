// A farmer's way to the crops on the demo service: signed out, the picker takes two crops; "完成"
// asks for a sign-in, after which they are saved, the feed's follow-crops header goes, and the
// questions about those crops page from the mine tab's list.
#include "tests/tools/DemoServiceFixture.h"

#include "app/AppDelegate.h"
#include "app/Library/DDResourceManager.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Inline.h"
#include "app/Library/Model/DDCrop.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/discovery/Crop/DDCropQuestionController.h"
#include "app/discovery/DDFollowCropController.h"
#include "app/discovery/DiscoveryScreens.h"
#include "app/questions/Home/TLHomeController.h"
#include "app/questions/Model/DDHomeModel.h"
#include "app/questions/Model/TLQuestionModel.h"
#include "kit/testing/Find.h"
#include "kit/testing/Finger.h"
#include "kit/testing/Loop.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/TabBarController.h"
#include "kit/ui/controls/StatusOverlay.h"
#include "tests/support/FakeService.h"

namespace {

// Fixture for the journey. The constructor calls registerDiscoveryScreens, so that has run before
// the test body launches the app.
class CropJourneyTest : public AppJourneyTest {
protected:
    CropJourneyTest() { registerDiscoveryScreens(); }

    // The first tab of the root tab bar is cast to a navigation controller. lock() expects the
    // root tab bar controller to still be alive, and the cast gives null if the first tab is
    // another kind of controller.
    std::shared_ptr<kit::NavigationController> homeStack() const
    {
        return std::dynamic_pointer_cast<kit::NavigationController>(RootTabBarController.lock()->viewControllers()[0]);
    }
    // The root of the home stack stays the feed while the picker and the question list are pushed
    // above it. It is null until that root is a TLHomeController, which is why the launch wait
    // checks home() before reading its model.
    std::shared_ptr<TLHomeController> home() const
    {
        return std::dynamic_pointer_cast<TLHomeController>(homeStack()->viewControllers().front());
    }

    // Taps the add button of the crop named so in the picker's list.
    static void addCrop(DDFollowCropController& picker, const std::string& name)
    {
        // Walks every row of every section. Each row is scrolled to the top and the loop run until
        // idle before its cell is asked for, so the cell is on screen then. The static cast
        // assumes every row is a DDCropDetailCell. The first match is tapped and ends the walk. If
        // no row matches, a non-fatal failure is recorded and the test carries on.
        auto& list = *picker.detailTableView();
        for (int section = 0; section < list.numberOfSections(); ++section)
            for (int row = 0; row < list.numberOfRowsInSection(section); ++row) {
                list.scrollToRowAtIndexPath({section, row}, kit::TableViewScrollPosition::Top, false);
                kit::testing::runUntilIdle();
                auto cell = std::static_pointer_cast<DDCropDetailCell>(list.cellForRowAtIndexPath({section, row}));
                if (cell->cropModel()->name == name)
                    return kit::testing::tap(*cell->addBtn());
            }
        ADD_FAILURE() << name << " is not listed";
    }
};

TEST_F(CropJourneyTest, TwoCropsFollowedThroughTheSignInThenTheirQuestions)
{
    // The app launches with an empty option object. It then waits for at least twenty feed items
    // and for the crop resource, so the feed and the catalogue are both loaded before the picker
    // opens.
    app = AppDelegate::launch(kit::Value::object());
    ASSERT_TRUE(waitFor([this] { return home() && home()->model()->list.size() >= 20; }));
    ASSERT_TRUE(waitFor([] { return DDResourceManager::sharedInstance().crops().has_value(); }));
    settle();

    // followAction pushes the picker onto the home stack, so the picker is taken as that stack's
    // last controller.
    home()->followAction();
    settle();
    auto picker = std::dynamic_pointer_cast<DDFollowCropController>(homeStack()->viewControllers().back());
    ASSERT_TRUE(picker);
    addCrop(*picker, "小麦");
    // The second crop comes through search. Its pinyin is typed, and the first row of the search
    // table is expected to be the crop saved second below. The keyboard is dismissed before the
    // finish text is looked up on screen.
    kit::testing::tap(picker->searchBar()->searchField());
    kit::testing::typeText("shuidao");
    settle();
    auto found = std::static_pointer_cast<DDCropDetailCell>(picker->searchTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(found);
    kit::testing::tap(*found->addBtn());
    picker->searchBar()->resignFirstResponder();
    settle();

    // Tapping the finish button while signed out presents a controller over the tab bar; only its
    // presence is checked.
    kit::testing::tap(*kit::findTextOnScreen("完成"));
    settle();
    ASSERT_NE(RootTabBarController.lock()->presentedViewController(), nullptr) << "the sign-in";

    // Signed in as a farmer who follows no crop: the feed offers its header until the crops are saved.
    auto answer = payload("/user/submit/login", {{"phone", "13800001008"}, {"pwd", "tillora1008"}});
    auto user = TLModel::modelOfClass<DDUser>(answer["userinfo"]);
    ASSERT_TRUE(user);
    auto& users = DDUserManager::sharedInstance();
    users.triggerUserKovWithUser(user);
    kit::testing::runUntilIdle();
    EXPECT_EQ(home()->tableView()->tableHeaderView(), home()->followCropView().get());
    users.callLoginFinishBLock();
    settle(); // the sign-in closes, then the held "完成" runs
    // The saved crops reach the same user object and keep the order they were added in: the list
    // first, then search.
    ASSERT_TRUE(waitFor([&] { return user->gzzuowu.size() == 2; }));
    EXPECT_EQ(user->gzzuowu[0]->name, "小麦");
    EXPECT_EQ(user->gzzuowu[1]->name, "水稻");
    EXPECT_EQ(home()->tableView()->tableHeaderView(), nullptr);
    // Settled twice more before the stack is counted, so the picker's pop has finished.
    settle();
    settle();
    EXPECT_EQ(homeStack()->viewControllers().size(), 1u) << "the picker went back to the feed";

    // The questions about them, from the mine tab's list.
    auto questions = std::dynamic_pointer_cast<DDCropQuestionController>(
        kit::Storyboard::named("Main").instantiateViewControllerWithIdentifier("DDCropQuestionController"));
    ASSERT_TRUE(questions);
    homeStack()->pushViewController(questions, false);
    ASSERT_TRUE(waitFor([&] { return questions->questionList().size() == 7; }));
    for (const auto& question : questions->questionList())
        EXPECT_TRUE(question->crop == "小麦" || question->crop == "水稻") << question->crop;

    auto& table = *questions->tableView();
    // Ending a drag that never moved upward must not load a page. A real upward swipe, from 40 to
    // 200 points above the table's bottom edge, shows the footer as a 60-point bottom inset.
    questions->scrollViewDidEndDragging(table, false); // not upward: no next page
    const auto frame = table.frame();
    kit::testing::swipe(*table.window(), {frame.midX(), frame.maxY() - 40}, {frame.midX(), frame.maxY() - 200});
    settle();
    ASSERT_EQ(table.contentInset().bottom, 60) << "an upward drag brings the footer";
    // Scrolls 100 points past the end, clamped to at least 1. Example: a content height of 800 and
    // a bounds height of 600 give 300. A content height of 400 against 600 would give -100, so 1
    // is used. The wait holds until the overlay is hidden and the inset is back to 0.
    table.setContentOffset({0, std::max(1.0, table.contentSize().height - table.bounds().height() + 100)});
    ASSERT_TRUE(waitFor([&] { return !kit::StatusOverlay::shared().isVisible() && table.contentInset().bottom == 0; }));
    EXPECT_EQ(questions->questionList().size(), 7u) << "nothing after the last";
}

} // namespace
