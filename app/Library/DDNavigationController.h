#pragma once
// The navigation controller of every stack built in code: an opaque dark bar without the hairline
// under it, a light status bar, and the swipe back from the left edge kept working although every
// screen puts its own back item in place of the bar's.
#include "kit/ui/gestures/GestureRecognizer.h"
#include "kit/ui/controllers/NavigationController.h"

#include <memory>

class DDNavigationController : public kit::NavigationController, public kit::GestureRecognizerDelegate {
public:
    using kit::NavigationController::NavigationController;
    static std::shared_ptr<DDNavigationController> initWithRootViewController(
        std::shared_ptr<kit::ViewController> root);

    void viewDidLoad() override;
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }

    // The swipe back: never over the first screen alone; it runs beside other recognisers, and they
    // wait until it has failed.
    bool gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneously(kit::GestureRecognizer&, kit::GestureRecognizer&) override;
    bool gestureRecognizerShouldBeRequiredToFailBy(
        kit::GestureRecognizer& recognizer, kit::GestureRecognizer&) override;
};
