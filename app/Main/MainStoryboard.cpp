#include "app/Main/MainStoryboard.h"

#include "app/Library/DDNavigationController.h"
#include "app/Main/DDTabBarController.h"
#include "app/people/Mine/TLMineController.h"
#include "kit/ui/controllers/Storyboard.h"

void registerMainStoryboard()
{
    kit::Storyboard::registerFactory(
        "Main", "DDTabBarController", [] { return std::make_shared<DDTabBarController>(); });
    kit::Storyboard::setInitialViewController("Main", "DDTabBarController");
    kit::Storyboard::registerFactory("Main", "mineNav",
        [] { return DDNavigationController::initWithRootViewController(std::make_shared<TLMineController>()); });
}
