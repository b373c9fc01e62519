// The program `tillora`: the app in the simulator.
#include "app/AppDelegate.h"
#include "app/Main/MainStoryboard.h"
#include "app/discovery/DiscoveryScreens.h"
#include "app/people/PeopleScreens.h"
#include "kit/foundation/Value.h"
#include "kit/sim/Simulator.h"

int main(int argc, char** argv)
{
    std::shared_ptr<AppDelegate> delegate;
    // The screens are registered before AppDelegate::launch, all inside the simulator's start
    // callback.
    const int status = kit::sim::runSimulator(argc, argv, [&] {
        registerMainStoryboard();
        registerPeopleScreens();
        registerDiscoveryScreens();
        delegate = AppDelegate::launch(kit::Value::object());
    });
    // The delegate is released once the simulator has returned, before main hands back its status.
    delegate.reset();
    return status;
}
