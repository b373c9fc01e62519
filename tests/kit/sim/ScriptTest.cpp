/*
 * Checks the text-to-steps script reader, the command-line reader and the window sizing the
 * simulator relies on. parseScript turns a text into steps, each with a kind, a text, numbers, one
 * centre flag per number, its line number and its trimmed source; on the first bad line it leaves
 * an error naming that line instead. parseOptions returns filled options, or nothing together with
 * a message in the error string it is given. fittedWindowSize picks the window size for a phone on
 * a display, and letterbox places the phone picture, centred, inside a window of any shape.
 */
#include "kit/sim/Script.h"
#include "kit/sim/Simulator.h"
#include "kit/sim/WindowFit.h"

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
    // Surrounding spaces are trimmed but inner ones kept ("tap  Sign in " gives "Sign in"), a tab
    // separates numbers like a space, and waitfor's timeout defaults to 5. A trailing number
    // counts as the timeout only when something comes before it: "waitfor 3" waits for the text
    // "3" for 5 seconds, while "waitfor 共 3 条 2.5" keeps the inner 3 in the text and waits 2.5.
    // The one word "idle" makes the separate WaitForIdle kind.
    const Case cases[] = {
        {"tap 提问", StepKind::Tap, "提问", {}},
        {"tap  Sign in ", StepKind::Tap, "Sign in", {}},
        {"tapat 10 20.5", StepKind::TapAt, "", {10, 20.5}},
        {"press 先看根部", StepKind::Press, "先看根部", {}},
        {"type 玉米 叶子", StepKind::Type, "玉米 叶子", {}},
        {"wait 0.25", StepKind::Wait, "", {0.25}},
        {"sleep 1.5", StepKind::Sleep, "", {1.5}},
        {"waitfor idle 10", StepKind::WaitForIdle, "idle", {10}},
        {"waitfor idle", StepKind::WaitForIdle, "idle", {5}},
        {"waitfor 登录", StepKind::WaitFor, "登录", {5}},
        {"waitfor 共 3 条 2.5", StepKind::WaitFor, "共 3 条", {2.5}},
        {"waitfor 3", StepKind::WaitFor, "3", {5}},
        {"swipe 0 300 200\t300", StepKind::Swipe, "", {0, 300, 200, 300}},
        {"screenshot out/first.png", StepKind::Screenshot, "out/first.png", {}},
        {"back", StepKind::Back, "", {}},
        {"return", StepKind::Return, "", {}},
        {"open tillor://x/q?id=1 ", StepKind::Open, "tillor://x/q?id=1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A one-line text must give exactly one step and an empty error.
        const Script script = parseScript(c.line);
        ASSERT_EQ(script.error, "");
        ASSERT_EQ(script.steps.size(), 1u);
        EXPECT_EQ(script.steps[0].kind, c.kind);
        EXPECT_EQ(script.steps[0].text, c.text);
        // Steps that take no numbers carry an empty list, so a stray number would fail this
        // comparison.
        EXPECT_EQ(script.steps[0].numbers, c.numbers);
    }
}

// A leading "c" turns a coordinate into an offset from the centre and sets its flag: "c" alone is
// 0, "c+12.5" is 12.5, "c-40" is -40 and "c-0" is 0, while plain numbers, negatives included, stay
// absolute and unflagged.
TEST(Script, ReadsCoordinatesFromTheCentre)
{
    struct Case {
        const char* line;
        std::vector<double> numbers;
        std::vector<bool> fromCentre;
    };
    const Case cases[] = {
        {"tapat 10 -20", {10, -20}, {false, false}},
        {"tapat c -37", {0, -37}, {true, false}},
        {"tapat c+12.5 c-40", {12.5, -40}, {true, true}},
        {"swipe c 400 c-0 100", {0, 400, 0, 100}, {true, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Script script = parseScript(c.line);
        ASSERT_EQ(script.error, "");
        ASSERT_EQ(script.steps.size(), 1u);
        EXPECT_EQ(script.steps[0].numbers, c.numbers);
        // fromCentre holds one flag per number, in the same order as numbers.
        EXPECT_EQ(script.steps[0].fromCentre, c.fromCentre);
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
    // source keeps the step's line as written, without the indentation or line ending.
    EXPECT_EQ(script.steps[1].source, "wait 1");
}

// Reading stops at the first bad line, reported as "line N: ...". An unknown first word gives
// "unknown step", so names are case-sensitive ("Tap"); any other fault quotes the whole line. The
// cases show the argument counts are exact, times must be plain numbers that are not negative (no
// "1s", -1 or nan), wait takes no "c" form, and a centre offset needs a single sign followed by a
// number.
TEST(Script, NamesTheFirstLineItCannotRead)
{
    const std::pair<const char*, const char*> cases[] = {
        {"tap Go\nfly 1 2", "line 2: unknown step \"fly\""},
        {"tap", "line 1: cannot read \"tap\""},
        {"press", "line 1: cannot read \"press\""},
        {"tapat 10", "line 1: cannot read \"tapat 10\""},
        {"tapat 10 20 30", "line 1: cannot read \"tapat 10 20 30\""},
        {"tapat 10 x", "line 1: cannot read \"tapat 10 x\""},
        {"tapat c5 10", "line 1: cannot read \"tapat c5 10\""},
        {"tapat c+ 10", "line 1: cannot read \"tapat c+ 10\""},
        {"tapat c+-5 10", "line 1: cannot read \"tapat c+-5 10\""},
        {"tapat cc 10", "line 1: cannot read \"tapat cc 10\""},
        {"tapat c", "line 1: cannot read \"tapat c\""},
        {"wait c", "line 1: cannot read \"wait c\""},
        {"wait 1s", "line 1: cannot read \"wait 1s\""},
        {"wait -1", "line 1: cannot read \"wait -1\""},
        {"sleep -1", "line 1: cannot read \"sleep -1\""},
        {"sleep", "line 1: cannot read \"sleep\""},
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

// seconds, scale and the file paths take the next argument as their value, while headless and
// first-frame are plain switches.
TEST(SimulatorOptions, ReadsTheCommandLine)
{
    std::string error;
    const auto options = parseOptions({"--headless", "--device", "iphone5", "--seconds", "0.5", "--script", "t.txt",
                                          "--screenshot", "s.png", "--first-frame"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_TRUE(options->firstFrame);
    EXPECT_EQ(options->device, "iphone5");
    EXPECT_EQ(options->seconds, 0.5);
    EXPECT_EQ(options->script, "t.txt");
    EXPECT_EQ(options->screenshot, "s.png");
    // A scale of 0 means the window is fitted to the display.
    EXPECT_EQ(options->scale, 0) << "fits the display unless asked";
    // The same error string is reused; it matters only when a parse fails.
    const auto scaled = parseOptions({"--scale", "0.5"}, error);
    ASSERT_TRUE(scaled) << error;
    EXPECT_EQ(scaled->scale, 0.5);

    // An empty list gives the defaults: windowed, no first-frame report and 2 seconds.
    const auto defaults = parseOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->headless);
    EXPECT_FALSE(defaults->firstFrame);
    EXPECT_EQ(defaults->seconds, 2);

    // Every bad list must return nothing and leave exactly this message: --seconds refuses
    // negatives, while --scale refuses 0 as well.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"--script"}, "--script needs a value"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, not soon"},
        {{"--seconds", "-2"}, "--seconds needs a number of seconds, not -2"},
        {{"--scale", "0"}, "--scale needs a number above 0, not 0"},
        {{"--scale", "big"}, "--scale needs a number above 0, not big"},
    };
    for (const auto& [arguments, why] : bad) {
        EXPECT_FALSE(parseOptions(arguments, error));
        EXPECT_EQ(error, why);
    }
}

// An iphone6 (750 x 1334 pixels) on an ordinary 1080-pixel display must show whole.
TEST(SimulatorWindow, FitsTheDisplayAndKeepsThePhonesProportions)
{
    // The phone in pixels; every expected window below keeps its 750:1334 shape.
    const Size phone{750, 1334};
    struct Case {
        Size usable;
        double scale;
        Size window;
    } cases[] = {
        {{1920, 1040}, 0, {584, 1040}}, // shrunk to the usable height
        {{2560, 1400}, 0, {750, 1334}}, // never larger than the phone
        {{600, 2000}, 0, {600, 1067}}, // a narrow display limits the width
        {{1920, 1040}, 0.5, {375, 667}}, // a scale asked for wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usable.height);
        // At 1920 x 1040 the height limits: 1040 / 1334 ≈ 0.7796, and 750 times that is about
        // 584.7, expected as 584. At 600 x 2000 the width limits: 600 / 750 = 0.8, so the height
        // is 1334 × 0.8 = 1067.2, expected as 1067.
        EXPECT_EQ(fittedWindowSize(phone, c.usable, c.scale), c.window);
    }

    // A window stretched wide shows the phone centred, bars left and right; the mouse maps back.
    const Rect wide = letterbox({1000, 667}, phone);
    // A 1000 x 667 window is limited by its height: 667 / 1334 = 0.5 makes the phone 375 wide,
    // leaving (1000 - 375) / 2 = 312.5 on each side.
    EXPECT_EQ(wide.size, (Size{375, 667}));
    EXPECT_EQ(wide.origin, (Point{312.5, 0}));
    // A 375 x 1000 window is limited by its width at the same 0.5, giving 667 tall with (1000 -
    // 667) / 2 = 166.5 above and below.
    const Rect tall = letterbox({375, 1000}, phone);
    EXPECT_EQ(tall.size, (Size{375, 667}));
    EXPECT_EQ(tall.origin, (Point{0, 166.5}));
}

} // namespace
} // namespace kit::sim
