// The floor under tillora's launch, for bench_launch: the same program start (the app's libraries
// loaded, the simulator's command line) and a first frame of one label in the app's Chinese face,
// so the fonts are set up as the app's first frame sets them up. What the app adds over this is
// its own launch.
#include "kit/sim/Simulator.h"
#include "kit/ui/Window.h"
#include "kit/ui/controls/Label.h"

#include <memory>

int main(int argc, char** argv)
{
    std::shared_ptr<kit::Window> window;
    return kit::sim::runSimulator(argc, argv, [&] {
        window = std::make_shared<kit::Window>();
        window->setBackgroundColor({1, 1, 1, 1});
        auto label = std::make_shared<kit::Label>(kit::Rect{20, 100, 335, 24});
        label->setFont(kit::Font::systemFont(17));
        label->setText("问答");
        window->addSubview(label);
        window->makeKeyAndVisible();
    });
}
