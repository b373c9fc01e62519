#include "app/Main/MainStoryboard.h"

#include "app/Library/DDNavigationController.h"
#include "app/Main/DDTabBarController.h"
#include "app/discovery/Crop/DDCropQuestionController.h"
#include "app/discovery/Crop/DDMyGZCropController.h"
#include "app/people/Invite/DDInviteFriendController.h"
#include "app/people/Mine/TLMineController.h"
#include "kit/ui/controllers/Storyboard.h"

void registerMainStoryboard()
{
    kit::Storyboard::registerFactory(
        "Main", "DDTabBarController", [] { return std::make_shared<DDTabBarController>(); });
    kit::Storyboard::setInitialViewController("Main", "DDTabBarController");
    kit::Storyboard::registerFactory("Main", "mineNav",
        [] { return DDNavigationController::initWithRootViewController(std::make_shared<TLMineController>()); });
    // The mine tab's screens about followed crops.
    kit::Storyboard::registerFactory(
        "Main", "DDMyGZCropController", [] { return std::make_shared<DDMyGZCropController>(); });
    kit::Storyboard::registerFactory(
        "Main", "DDCropQuestionController", [] { return std::make_shared<DDCropQuestionController>(); });
    // The mine tab's invitations.
    kit::Storyboard::registerFactory(
        "Main", "DDInviteFriendController", [] { return std::make_shared<DDInviteFriendController>(); });
}
