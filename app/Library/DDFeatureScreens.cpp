#include "app/Library/DDFeatureScreens.h"

#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/ViewController.h"

namespace DDFeatureScreens {

std::shared_ptr<kit::ViewController> loginController()
{
    return kit::Storyboard::named(kStoryboard).instantiateViewControllerWithIdentifier(kLogin);
}

std::shared_ptr<kit::ViewController> userCardController(const kit::Value& uid)
{
    auto screen = kit::Storyboard::named(kStoryboard).instantiateViewControllerWithIdentifier(kUserCard);
    auto* card = dynamic_cast<DDUserCardScreen*>(screen.get());
    if (!card)
        return nullptr;
    card->setUid(uid);
    return screen;
}

} // namespace DDFeatureScreens
