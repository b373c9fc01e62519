// A seed file that cannot serve stops the service at start with a message that names the fault.
#include "tools/demo-service/DemoService.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

TEST(DemoSeed, AnUnusableSeedStopsTheServiceWithTheReason)
{
    struct Case {
        const char* name;
        const char* contents; // none: the file does not exist
        const char* reason;
    };
    const Case cases[] = {
        {"missing.json", nullptr, "cannot read"},
        {"array.json", "[1, 2]", "is not a JSON object"},
        {"broken.json", "{\"users\": [", "is not a JSON object"},
        {"question.json", "{\"questions\": [{\"id\": \"1\", \"asker\": 1}]}", "lacks \"content\""},
        {"user.json", "{\"users\": [{\"id\": \"one\", \"name\": \"张三\"}]}", "seed: "},
    };
    std::filesystem::path folder = std::getenv("TILLORA_HOME");
    for (const auto& c : cases) {
        demo::DemoOptions options;
        options.port = 0;
        options.seedFile = folder / c.name;
        if (c.contents)
            std::ofstream(options.seedFile) << c.contents;
        try {
            demo::DemoService service(options);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

// A second service on a port in use fails with a message saying so, rather than sharing it.
TEST(DemoPort, ASecondServiceOnATakenPortFailsToStart)
{
    demo::DemoOptions options;
    options.port = 0;
    demo::DemoService first(options);
    first.start();
    options.port = first.port();
    try {
        demo::DemoService second(options);
        ADD_FAILURE() << "two services on port " << options.port;
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("127.0.0.1:" + std::to_string(options.port) + ": the port is in use"),
            std::string::npos)
            << error.what();
    }
}
