// tillora-demo-service: the local stand-in for Tillora's service, to run the app against.
#include "tools/demo-service/DemoService.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

void usage(FILE* to)
{
    std::fprintf(to,
        "usage: tillora-demo-service [--port N] [--signed-in] [--seed FILE]\n"
        "  --port N      listen on 127.0.0.1:N (default %d, the app's default address)\n"
        "  --signed-in   the app starts signed in as the seed's sample user\n"
        "  --seed FILE   sample data (default: seed.json beside the sources)\n",
        demo::kDefaultPort);
}

} // namespace

int main(int argc, char** argv)
{
    demo::DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            options.port = std::atoi(argv[++i]);
        } else if (argument == "--signed-in") {
            options.signedIn = true;
        } else if (argument == "--seed" && i + 1 < argc) {
            options.seedFile = argv[++i];
        } else if (argument == "--help" || argument == "-h") {
            usage(stdout);
            return 0;
        } else {
            usage(stderr);
            return 2;
        }
    }
    if (options.port <= 0 || options.port > 65535) {
        std::fprintf(stderr, "tillora-demo-service: the port must be between 1 and 65535\n");
        return 2;
    }

    try {
        demo::DemoService service(options);
        std::printf("Tillora demo service at %s%s\n", service.baseURL().c_str(),
            options.signedIn ? " (the app starts signed in)" : "");
        std::fflush(stdout);
        service.run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tillora-demo-service: %s\n", error.what());
        return 1;
    }
    return 0;
}
