// tillora-demo-service: the local stand-in for Tillora's service, to run the app against.
#include "tools/demo-service/Arguments.h"
#include "tools/demo-service/DemoService.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

// Everything after the program name is parsed. Exit status is 0 for help or a normal end, 2 for
// bad arguments (with usage appended), and 1 when building or running the service throws.
int main(int argc, char** argv)
{
    const demo::Arguments arguments = demo::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (arguments.help) {
        std::fputs(demo::usageText().c_str(), stdout);
        return 0;
    }
    if (!arguments.problem.empty()) {
        std::fprintf(stderr, "tillora-demo-service: %s\n%s", arguments.problem.c_str(), demo::usageText().c_str());
        return 2;
    }

    const demo::DemoOptions& options = arguments.options;
    try {
        demo::DemoService service(options);
        std::printf("Tillora demo service at %s%s\n", service.baseURL().c_str(),
            options.signedIn ? " (the app starts signed in)" : "");
        // stdout may be fully buffered when piped, and run() does not return until the service
        // stops, so without the flush the address line could stay unseen.
        std::fflush(stdout);
        service.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tillora-demo-service: %s\n", error.what());
        return 1;
    }
    return 0;
}
