#include "app/Main/MainStoryboard.h"

#include "app/Library/DDNavigationController.h"
#include "app/Main/DDTabBarController.h"
#include "app/people/Feedback/DDFeedBackController.h"
#include "app/people/Mine/TLMineController.h"
#include "app/people/Profile/DDMineEditInfoController.h"
#include "kit/ui/controllers/Storyboard.h"

void registerMainStoryboard()
{
    kit::Storyboard::registerFactory(
        "Main", "DDTabBarController", [] { return std::make_shared<DDTabBarController>(); });
    kit::Storyboard::setInitialViewController("Main", "DDTabBarController");
    kit::Storyboard::registerFactory("Main", "mineNav",
        [] { return DDNavigationController::initWithRootViewController(std::make_shared<TLMineController>()); });
    // The profile editor and the feedback form, opened from the mine tab and the own card.
    kit::Storyboard::registerFactory(
        "Main", DDMineEditInfoController::kSceneName, [] { return std::make_shared<DDMineEditInfoController>(); });
    kit::Storyboard::registerFactory(
        "Main", DDFeedBackController::kSceneName, [] { return std::make_shared<DDFeedBackController>(); });
}
