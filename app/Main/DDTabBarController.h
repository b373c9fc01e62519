#pragma once
// The application's root screen, the storyboard "Main"'s first: five slots (the home feed, search, an
// empty middle slot, messages, mine), the quick-ask button standing on a white dome over the middle
// slot, and the red dots of the message and mine slots. Messages and mine wait for sign-in; the
// middle slot is never selected. It also keeps the photo cache filled.
#include "kit/ui/controllers/TabBarController.h"

#include <memory>

namespace kit {
class Control;
}

class DDTabBarController : public kit::TabBarController, public kit::TabBarControllerDelegate {
public:
    enum Slot : std::size_t { HomeSlot, SearchSlot, BlankSlot, MessageSlot, MineSlot };

    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }

    bool shouldSelectViewController(kit::TabBarController& tabs, kit::ViewController& controller) override;
    // Presents a new question form and gives the button a quarter turn that it undoes when done.
    void goAsk(kit::Control& sender);

    std::shared_ptr<kit::ViewController> blankController() const { return blankController_.lock(); }

    // Fills the photo cache when the app may read the saved photos; at launch and on every change.
    void assetsChanged();

protected:
    void viewDidLoad() override;

private:
    void installSlots();
    void addQuickAsk(double screenWidth);
    void addRedDots(double screenWidth);
    // Messages and mine: selected at once when signed in, else after sign-in.
    bool gateSlot(std::size_t slot);

    // The slot list holds it.
    std::weak_ptr<kit::ViewController> blankController_;
};
