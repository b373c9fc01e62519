#include "kit/sim/Script.h"
#include "kit/sim/Simulator.h"

#include <gtest/gtest.h>

namespace kit::sim {
namespace {

TEST(Script, ReadsEachKindOfStep)
{
    struct Case {
        const char* line;
        StepKind kind;
        std::string text;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {"tap 提问", StepKind::Tap, "提问", {}},
        {"tap  Sign in ", StepKind::Tap, "Sign in", {}},
        {"tapat 10 20.5", StepKind::TapAt, "", {10, 20.5}},
        {"type 玉米 叶子", StepKind::Type, "玉米 叶子", {}},
        {"wait 0.25", StepKind::Wait, "", {0.25}},
        {"waitfor 登录", StepKind::WaitFor, "登录", {5}},
        {"waitfor 共 3 条 2.5", StepKind::WaitFor, "共 3 条", {2.5}},
        {"waitfor 3", StepKind::WaitFor, "3", {5}},
        {"swipe 0 300 200\t300", StepKind::Swipe, "", {0, 300, 200, 300}},
        {"screenshot out/first.png", StepKind::Screenshot, "out/first.png", {}},
        {"back", StepKind::Back, "", {}},
        {"open tillor://x/q?id=1 ", StepKind::Open, "tillor://x/q?id=1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Script script = parseScript(c.line);
        ASSERT_EQ(script.error, "");
        ASSERT_EQ(script.steps.size(), 1u);
        EXPECT_EQ(script.steps[0].kind, c.kind);
        EXPECT_EQ(script.steps[0].text, c.text);
        EXPECT_EQ(script.steps[0].numbers, c.numbers);
    }
}

TEST(Script, SkipsCommentsAndBlankLinesAndKeepsLineNumbers)
{
    const Script script = parseScript("# a tour\n\n  tap Go\r\n   # wait here\nwait 1\n");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[0].text, "Go");
    EXPECT_EQ(script.steps[1].line, 5);
    EXPECT_EQ(script.steps[1].source, "wait 1");
}

TEST(Script, NamesTheFirstLineItCannotRead)
{
    const std::pair<const char*, const char*> cases[] = {
        {"tap Go\nfly 1 2", "line 2: unknown step \"fly\""},
        {"tap", "line 1: cannot read \"tap\""},
        {"tapat 10", "line 1: cannot read \"tapat 10\""},
        {"tapat 10 20 30", "line 1: cannot read \"tapat 10 20 30\""},
        {"tapat 10 x", "line 1: cannot read \"tapat 10 x\""},
        {"wait 1s", "line 1: cannot read \"wait 1s\""},
        {"wait -1", "line 1: cannot read \"wait -1\""},
        {"wait nan", "line 1: cannot read \"wait nan\""},
        {"back now", "line 1: cannot read \"back now\""},
        {"waitfor", "line 1: cannot read \"waitfor\""},
        {"waitfor 登录 -1", "line 1: cannot read \"waitfor 登录 -1\""},
        {"screenshot", "line 1: cannot read \"screenshot\""},
        {"open", "line 1: cannot read \"open\""},
        {"Tap Go", "line 1: unknown step \"Tap\""},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseScript(text).error, error);
    }
}

TEST(SimulatorOptions, ReadsTheCommandLine)
{
    std::string error;
    const auto options = parseOptions(
        {"--headless", "--device", "iphone5", "--seconds", "0.5", "--script", "t.txt", "--screenshot", "s.png"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->device, "iphone5");
    EXPECT_EQ(options->seconds, 0.5);
    EXPECT_EQ(options->script, "t.txt");
    EXPECT_EQ(options->screenshot, "s.png");

    const auto defaults = parseOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->seconds, 2);

    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"--script"}, "--script needs a value"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, not soon"},
        {{"--seconds", "-2"}, "--seconds needs a number of seconds, not -2"},
    };
    for (const auto& [arguments, why] : bad) {
        EXPECT_FALSE(parseOptions(arguments, error));
        EXPECT_EQ(error, why);
    }
}

} // namespace
} // namespace kit::sim
