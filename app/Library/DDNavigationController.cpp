/*
 * Themes the controller's bar once its view loads, and makes the controller the delegate of its
 * own edge-swipe back gesture. The delegate answers let the swipe start only when more than one
 * screen is on the stack, let it run alongside other recognisers, and make the others wait for it
 * to fail.
 */
#include "app/Library/DDNavigationController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Category/UINavigationController+theme.h"
#include "kit/ui/gestures/ScreenEdgePanGestureRecognizer.h"

namespace {

// The bar look is in place before any screen exists, as the program starts.
[[maybe_unused]] const bool themeLoaded = (UINavigationController::load(), true);

bool isEdgePan(const kit::GestureRecognizer& recognizer)
{
    return dynamic_cast<const kit::ScreenEdgePanGestureRecognizer*>(&recognizer) != nullptr;
}

} // namespace

std::shared_ptr<DDNavigationController> DDNavigationController::initWithRootViewController(
    std::shared_ptr<kit::ViewController> root)
{
    return std::make_shared<DDNavigationController>(std::move(root));
}

void DDNavigationController::viewDidLoad()
{
    kit::NavigationController::viewDidLoad();
    auto& swipe = *interactivePopGestureRecognizer();
    swipe.setEnabled(true);
    // This pointer shares ownership with the controller while pointing at its delegate base.
    swipe.setDelegate(std::shared_ptr<kit::GestureRecognizerDelegate>(shared_from_this(), this));

    auto& bar = navigationBar();
    bar.setTranslucent(false);
    bar.setBackgroundImage(UIImage::dd_imageWithColor(UIColor::dd_themeBlackColor()));
    bar.setShadowImage(std::make_shared<kit::Image>());
    setEdgesForExtendedLayout(kit::RectEdge::None);
}

bool DDNavigationController::gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer)
{
    // Any recogniser other than an edge pan may always begin; an edge pan needs at least two
    // screens, so one screen alone gives false.
    return !isEdgePan(recognizer) || viewControllers().size() > 1;
}

bool DDNavigationController::gestureRecognizerShouldRecognizeSimultaneously(
    kit::GestureRecognizer&, kit::GestureRecognizer&)
{
    return true;
}

bool DDNavigationController::gestureRecognizerShouldBeRequiredToFailBy(
    kit::GestureRecognizer& recognizer, kit::GestureRecognizer&)
{
    // Returns true only when the recogniser passed first is an edge pan; for any other pair, the
    // other recogniser does not wait.
    return isEdgePan(recognizer);
}
