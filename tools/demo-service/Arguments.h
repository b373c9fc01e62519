#pragma once
// The demo service's command line.
#include "tools/demo-service/DemoService.h"

#include <string>
#include <vector>

namespace demo {

struct Arguments {
    DemoOptions options;
    bool help = false;
    // Why the command line was refused; empty when it was understood.
    std::string problem;
};

// The arguments after the program's name.
Arguments parseArguments(const std::vector<std::string>& arguments);

// The usage text, with the default port.
std::string usageText();

} // namespace demo
