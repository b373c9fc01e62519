#include "kit/sim/SimWindow.h"

#include <iostream>

namespace kit::sim {

int runWindow()
{
    std::cerr << "tillora: the window is not built yet; run with --headless\n";
    return 1;
}

} // namespace kit::sim
