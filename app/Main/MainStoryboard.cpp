/*
 * Registers factories under identifiers in the storyboard "Main", each making a new controller
 * when called, and names the tab bar as the storyboard's first screen. It must run before anything
 * instantiates from "Main": the tab bar's own mine slot comes from "mineNav" here. Several scenes
 * register under identifiers their controllers publish as constants. The password manager
 * registers its own storyboard through its class.
 */
#include "app/Main/MainStoryboard.h"

#include "app/Library/DDNavigationController.h"
#include "app/Main/DDTabBarController.h"
#include "app/discovery/Crop/DDCropQuestionController.h"
#include "app/discovery/Crop/DDMyGZCropController.h"
#include "app/discovery/Promotion/DDPromotionController.h"
#include "app/discovery/Recipe/DDMyRecipeController.h"
#include "app/people/Fans/DDFansListController.h"
#include "app/people/Feedback/DDFeedBackController.h"
#include "app/people/Login/DDPWDManagerController.h"
#include "app/people/Login/TLBoundingController.h"
#include "app/people/Invite/DDInviteFriendController.h"
#include "app/people/Mine/TLMineController.h"
#include "app/people/Profile/DDMineEditInfoController.h"
#include "app/people/Setting/DDAboutController.h"
#include "app/people/Setting/TLSettingController.h"
#include "app/questions/List/DDBaseQuestionListController.h"
#include "kit/ui/controllers/Storyboard.h"

void registerMainStoryboard()
{
    // The tab bar is made plain; its viewDidLoad adds the slots and decorations.
    kit::Storyboard::registerFactory(
        "Main", "DDTabBarController", [] { return std::make_shared<DDTabBarController>(); });
    // The first screen is the tab bar registered just above.
    kit::Storyboard::setInitialViewController("Main", "DDTabBarController");
    // "mineNav" wraps a new mine screen in a navigation controller.
    kit::Storyboard::registerFactory("Main", "mineNav",
        [] { return DDNavigationController::initWithRootViewController(std::make_shared<TLMineController>()); });
    // The mine tab's screens about followed crops.
    kit::Storyboard::registerFactory(
        "Main", "DDMyGZCropController", [] { return std::make_shared<DDMyGZCropController>(); });
    kit::Storyboard::registerFactory(
        "Main", "DDCropQuestionController", [] { return std::make_shared<DDCropQuestionController>(); });
    kit::Storyboard::registerFactory(
        "Main", "TLSettingController", [] { return std::make_shared<TLSettingController>(); });
    kit::Storyboard::registerFactory("Main", "DDAboutController", [] { return std::make_shared<DDAboutController>(); });
    // The profile editor and the feedback form, opened from the mine tab and the own card.
    kit::Storyboard::registerFactory(
        "Main", DDMineEditInfoController::kSceneName, [] { return std::make_shared<DDMineEditInfoController>(); });
    kit::Storyboard::registerFactory(
        "Main", DDFeedBackController::kSceneName, [] { return std::make_shared<DDFeedBackController>(); });
    // Phone binding, opened from the profile editor's phone row.
    kit::Storyboard::registerFactory(
        "Main", "TLBoundingController", [] { return std::make_shared<TLBoundingController>(); });
    // The mine tab's invitations.
    kit::Storyboard::registerFactory(
        "Main", "DDInviteFriendController", [] { return std::make_shared<DDInviteFriendController>(); });
    // The invited list registers under an identifier owned by the invite screen's class.
    kit::Storyboard::registerFactory("Main", DDInviteFriendController::kInvitedListIdentifier,
        [] { return std::make_shared<DDInvitedUserListController>(); });
    // The password manager, opened from settings; its storyboard is its own.
    DDPWDManagerController::registerStoryboard();
    // The mine tab's promotions.
    kit::Storyboard::registerFactory(
        "Main", DDPromotionController::kSceneName, [] { return std::make_shared<DDPromotionController>(); });
    // The mine tab's browsing history and favourites.
    kit::Storyboard::registerFactory(
        "Main", "DDMyVisitedController", [] { return std::make_shared<DDMyVisitedController>(); });
    kit::Storyboard::registerFactory(
        "Main", "DDMyFavQuestionListController", [] { return std::make_shared<DDMyFavQuestionListController>(); });
    // The mine screen also registers on its own, under its scene name, besides inside "mineNav".
    kit::Storyboard::registerFactory(
        "Main", TLMineController::kSceneName, [] { return std::make_shared<TLMineController>(); });
    // The mine tab's recipes.
    kit::Storyboard::registerFactory(
        "Main", DDMyRecipeController::kSceneName, [] { return std::make_shared<DDMyRecipeController>(); });
}
