// The demo service's command line.
#include "tools/demo-service/Arguments.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoArgumentsTest, ReadsEachOptionAndRefusesWhatItCannotUse)
{
    // Each case gives the arguments, whether they are refused, and the expected port, signed-in
    // flag and SMS code. The last three are not checked for refused cases. Refusals cover a
    // non-digit or empty SMS code, a missing value, a port of 0, 70000 or non-numeric text, and an
    // unknown flag.
    struct Case {
        std::vector<std::string> arguments;
        bool refused;
        int port;
        bool signedIn;
        std::string smsCode;
    } cases[] = {
        {{}, false, demo::kDefaultPort, false, ""},
        {{"--sms-code", "2468"}, false, demo::kDefaultPort, false, "2468"},
        {{"--signed-in", "--port", "9000", "--sms-code", "000111"}, false, 9000, true, "000111"},
        {{"--sms-code", "24a8"}, true, 0, false, ""},
        {{"--sms-code", ""}, true, 0, false, ""},
        {{"--sms-code"}, true, 0, false, ""},
        {{"--port", "0"}, true, 0, false, ""},
        {{"--port", "70000"}, true, 0, false, ""},
        {{"--port", "80x"}, true, 0, false, ""},
        {{"--verbose"}, true, 0, false, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& argument : c.arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        const demo::Arguments parsed = demo::parseArguments(c.arguments);
        EXPECT_FALSE(parsed.help);
        // A non-empty problem counts as a refusal, and no case here sets help.
        EXPECT_EQ(!parsed.problem.empty(), c.refused) << parsed.problem;
        if (c.refused)
            continue;
        EXPECT_EQ(parsed.options.port, c.port);
        EXPECT_EQ(parsed.options.signedIn, c.signedIn);
        EXPECT_EQ(parsed.options.smsCode, c.smsCode);
    }
    // --help on its own sets help, and the usage text names the SMS option with its value.
    EXPECT_TRUE(demo::parseArguments({"--help"}).help);
    EXPECT_NE(demo::usageText().find("--sms-code DIGITS"), std::string::npos);
}

} // namespace
