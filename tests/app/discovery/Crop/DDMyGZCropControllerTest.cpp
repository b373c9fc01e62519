/*
 * Checks the screen that lists the signed-in user's followed crops. It checks the title and the
 * catalogue names in the user's order. It then drives the real picker through the fixture's tag,
 * add and finish helpers and the fake service, and checks the list after the picker pops back.
 * Finally it signs out and checks that the list empties.
 */
#include "app/discovery/Crop/DDMyGZCropController.h"

#include "app/discovery/DDFollowCropController.h"
#include "kit/ui/controls/Label.h"
#include "tests/app/discovery/CropPickerFixture.h"

namespace followedcrops {

class DDMyGZCropControllerTest : public CropPickerFixture {
protected:
    // Reads each row's text label in section 0, top to bottom.
    std::vector<std::string> names() const
    {
        std::vector<std::string> shown;
        auto& table = *list->tableView();
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row)
            shown.push_back(table.cellForRowAtIndexPath({0, row})->textLabel()->text());
        return shown;
    }

    std::shared_ptr<DDMyGZCropController> list = std::make_shared<DDMyGZCropController>();
};

TEST_F(DDMyGZCropControllerTest, ListsTheCurrentUsersCropsAndTheirChangesFromThePicker)
{
    loadCatalogue();
    // Keys 21 and 1 are 苹果 and 水稻 in the catalogue, so the list shows catalogue names rather than
    // the record's placeholder names.
    signInFollowing("7", {"21", "1"});
    stack->pushViewController(list, false);
    kit::testing::runUntilIdle();
    EXPECT_EQ(list->title(), "我关注的作物");
    EXPECT_EQ(names(), (std::vector<std::string>{"苹果", "水稻"}));

    kit::testing::tap(*findOnScreen("添加"));
    settle();
    picker = std::dynamic_pointer_cast<DDFollowCropController>(stack->viewControllers().back());
    ASSERT_TRUE(picker);
    // Removing the first tag drops 苹果, and add(1, 3) appends 茄子, so the strip becomes 水稻 then 茄子.
    kit::testing::tap(*tag(0));
    add(1, 3);
    service.answerJSON("/user/submit/fillinfo", R"({"errNo":0})");
    picker->finishAction();
    waitForOverlay("关注成功");
    // Waiting kPopDelay lets the picker pop itself back to this list.
    kit::testing::advance(DDFollowCropController::kPopDelay);
    settle();
    EXPECT_EQ(stack->topViewController(), list.get());
    EXPECT_EQ(names(), (std::vector<std::string>{"水稻", "茄子"})) << "in the strip's order";

    // A null user means signed out, and the list must then show nothing.
    DDUserManager::sharedInstance().triggerUserKovWithUser(nullptr);
    kit::testing::runUntilIdle();
    EXPECT_TRUE(names().empty());
}

} // namespace followedcrops
