#include "app/Library/DDFeatureScreens.h"

#include "app/people/Login/TLLoginViewController.h"
#include "app/people/PeopleScreens.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controllers/Storyboard.h"

#include <gtest/gtest.h>

TEST(DDFeatureScreens, NoneUntilTheFeatureHasRegistered)
{
    EXPECT_EQ(DDFeatureScreens::loginController(), nullptr);
    EXPECT_EQ(DDFeatureScreens::userCardController(12), nullptr);
}

TEST(DDFeatureScreens, ThePeopleScreensByNameAndTheCardKeepsItsId)
{
    registerPeopleScreens();
    EXPECT_NE(std::dynamic_pointer_cast<TLLoginViewController>(DDFeatureScreens::loginController()), nullptr);

    for (const kit::Value& uid : {kit::Value(12), kit::Value("12"), kit::Value()}) {
        SCOPED_TRACE(uid.dump());
        auto card = std::dynamic_pointer_cast<DDNormalUserCardController>(DDFeatureScreens::userCardController(uid));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->uid(), uid);
    }
}

TEST(DDFeatureScreens, ACardNameHoldingAnotherKindOfScreenGivesNone)
{
    kit::Storyboard::registerFactory(DDFeatureScreens::kStoryboard, DDFeatureScreens::kUserCard,
        [] { return std::make_shared<TLLoginViewController>(); });
    EXPECT_EQ(DDFeatureScreens::userCardController(12), nullptr);
}
