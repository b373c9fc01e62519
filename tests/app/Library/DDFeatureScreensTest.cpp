/*
 * Tests DDFeatureScreens, which hands out screens built by factories that features register in a
 * storyboard under fixed names. Before registration each accessor answers null. After
 * registerPeopleScreens and registerDiscoveryScreens they answer controllers of the expected
 * classes holding the value passed in. An accessor also answers null when the name holds a
 * controller of another class.
 */
#include "app/Library/DDFeatureScreens.h"

#include "app/Library/Model/TLHomeActivityModel.h"
#include "app/discovery/DDActivityWebViewController.h"
#include "app/discovery/DDFollowCropController.h"
#include "app/discovery/DiscoveryScreens.h"
#include "app/people/Feedback/DDReportController.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/Storyboard.h"

#include <gtest/gtest.h>

TEST(DDFeatureScreens, NoneUntilTheFeatureHasRegistered)
{
    // Each call here is made before any register function in this file runs.
    EXPECT_EQ(DDFeatureScreens::loginController(), nullptr);
    EXPECT_EQ(DDFeatureScreens::userCardController(12), nullptr);
    EXPECT_EQ(DDFeatureScreens::reportController(12), nullptr);
    EXPECT_EQ(DDFeatureScreens::followCropController(), nullptr);
    EXPECT_EQ(DDFeatureScreens::activityController(std::make_shared<TLHomeActivityModel>()), nullptr);
}

TEST(DDFeatureScreens, ThePeopleScreensByNameAndTheCardKeepsItsId)
{
    registerPeopleScreens();
    EXPECT_NE(std::dynamic_pointer_cast<TLLoginViewController>(DDFeatureScreens::loginController()), nullptr);

    // A number, a string and an empty value are each handed unchanged to both the card and the
    // report screen.
    for (const kit::Value& uid : {kit::Value(12), kit::Value("12"), kit::Value()}) {
        SCOPED_TRACE(uid.dump());
        auto card = std::dynamic_pointer_cast<DDNormalUserCardController>(DDFeatureScreens::userCardController(uid));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->uid(), uid);
        auto report = std::dynamic_pointer_cast<DDReportController>(DDFeatureScreens::reportController(uid));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->qid(), uid);
    }
}

TEST(DDFeatureScreens, TheDiscoveryScreensByNameAndThePageShowsItsActivity)
{
    registerDiscoveryScreens();
    EXPECT_NE(std::dynamic_pointer_cast<DDFollowCropController>(DDFeatureScreens::followCropController()), nullptr);

    auto activity = std::make_shared<TLHomeActivityModel>();
    // The page takes its address from the model it is given.
    activity->url = "http://web.example/activity/7";
    auto page = std::dynamic_pointer_cast<DDActivityWebViewController>(DDFeatureScreens::activityController(activity));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->activityModel(), activity);
    EXPECT_EQ(page->url(), "http://web.example/activity/7");
    // The title is fixed, not taken from the model.
    EXPECT_EQ(page->titleStr(), "活动");
}

TEST(DDFeatureScreens, ACardNameHoldingAnotherKindOfScreenGivesNone)
{
    // Puts a login screen under the card's name, so the accessor's cast to the card class fails.
    kit::Storyboard::registerFactory(DDFeatureScreens::kStoryboard, DDFeatureScreens::kUserCard,
        [] { return std::make_shared<TLLoginViewController>(); });
    EXPECT_EQ(DDFeatureScreens::userCardController(12), nullptr);
}
