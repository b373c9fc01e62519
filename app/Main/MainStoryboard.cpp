#include "app/Main/MainStoryboard.h"

#include "app/Main/DDTabBarController.h"
#include "kit/ui/controllers/Storyboard.h"

void registerMainStoryboard()
{
    kit::Storyboard::registerFactory(
        "Main", "DDTabBarController", [] { return std::make_shared<DDTabBarController>(); });
    kit::Storyboard::setInitialViewController("Main", "DDTabBarController");
}
