#include "app/people/PeopleScreens.h"

#include "app/Library/DDFeatureScreens.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "kit/ui/controllers/Storyboard.h"

void registerPeopleScreens()
{
    using namespace DDFeatureScreens;
    kit::Storyboard::registerFactory(kStoryboard, kLogin, [] { return std::make_shared<TLLoginViewController>(); });
    kit::Storyboard::registerFactory(
        kStoryboard, kUserCard, [] { return std::make_shared<DDNormalUserCardController>(); });
}
