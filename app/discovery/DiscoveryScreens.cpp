/*
 * Registers factories with the storyboard under the feature's storyboard name, so that the
 * follow-crop picker and the activity web page can be created by their identifiers.
 */
#include "app/discovery/DiscoveryScreens.h"

#include "app/Library/DDFeatureScreens.h"
#include "app/discovery/DDActivityWebViewController.h"
#include "app/discovery/DDFollowCropController.h"
#include "kit/ui/controllers/Storyboard.h"

void registerDiscoveryScreens()
{
    using namespace DDFeatureScreens;
    kit::Storyboard::registerFactory(
        kStoryboard, kFollowCrop, [] { return std::make_shared<DDFollowCropController>(); });
    kit::Storyboard::registerFactory(
        kStoryboard, kActivity, [] { return std::make_shared<DDActivityWebViewController>(); });
}
