/*
 * Runs the whole simulator headless through runSimulator, which takes argv-style arguments and a
 * callback that builds the screen. One test passes a script and checks the exit status and which
 * screenshot file appears, so that a script run as a check fails with a picture of where it
 * stopped. The other checks that the first frame is drawn and its CPU time printed only when
 * --first-frame is given. Each test first puts the main run loop on a manual clock, and files go
 * under the directory named by an environment variable.
 */
#include "kit/sim/Simulator.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/controls/Label.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kit::sim {
namespace {

namespace fs = std::filesystem;

// Runs the simulator headless on a window showing "Ready" with the script; the exit status.
int runHeadless(const std::string& script, const fs::path& screenshot)
{
    // The script is written to a file so it can be passed by path with --script; --seconds 0 adds
    // no running time beyond the script.
    const fs::path file = fs::path(std::getenv("TILLORA_HOME")) / "script.txt";
    std::ofstream(file) << script;
    std::string arguments[] = {
        "tillora", "--headless", "--seconds", "0", "--script", file.string(), "--screenshot", screenshot.string()};
    // argv points into the strings held by arguments, so arguments must outlive the call to
    // runSimulator.
    char* argv[std::size(arguments)];
    for (std::size_t i = 0; i < std::size(arguments); ++i)
        argv[i] = arguments[i].data();
    // window is held outside the callback so the shown window stays alive after the callback
    // returns.
    std::shared_ptr<Window> window;
    return runSimulator(int(std::size(argv)), argv, [&] {
        window = std::make_shared<Window>();
        auto ready = std::make_shared<Label>(Rect{0, 100, 100, 30});
        ready->setText("Ready");
        window->addSubview(ready);
        window->makeKeyAndVisible();
    });
}

TEST(Simulator, AScriptUsedAsACheckFailsWithThePictureOfWhereItStopped)
{
    RunLoop::main().useManualClock(1'000'000);
    const fs::path folder = fs::path(std::getenv("TILLORA_HOME")) / "shots";
    fs::create_directories(folder);
    // A script that passes exits 0 and writes exactly the screenshot asked for.
    EXPECT_EQ(runHeadless("waitfor Ready\ntap Ready\n", folder / "done.png"), 0);
    EXPECT_TRUE(fs::exists(folder / "done.png"));
    EXPECT_FALSE(fs::exists(folder / "done-stopped.png"));

    // No view shows "Missing", so the second step fails: the status is 1 and the picture is
    // written under the asked name with "-stopped" before the extension (check.png becomes
    // check-stopped.png), while the asked name is not written.
    EXPECT_EQ(runHeadless("tap Ready\ntap Missing\n", folder / "check.png"), 1);
    EXPECT_TRUE(fs::exists(folder / "check-stopped.png"));
    EXPECT_FALSE(fs::exists(folder / "check.png"));
}

// Counts the times it is drawn.
class Drawn : public View {
public:
    // draws_ refers to the caller's counter, so that counter must outlive the view.
    explicit Drawn(int& draws) : View(Rect{0, 0, 100, 100}), draws_(draws) {}
    void draw(Canvas&, const Rect&) override { ++draws_; }

private:
    int& draws_;
};

// Without --first-frame nothing is drawn and nothing printed; with it the view is drawn exactly
// once and one line with the CPU time in milliseconds is printed.
TEST(Simulator, HeadlessDrawsTheFirstFrameOnlyWhenAskedAndSaysWhenItWasDrawn)
{
    // The launch bench times a launch to this line, so it must come once the frame is drawn.
    RunLoop::main().useManualClock(1'000'000);
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "--first-frame" : "no --first-frame");
        std::vector<std::string> arguments = {"tillora", "--headless", "--seconds", "0"};
        if (asked)
            arguments.push_back("--first-frame");
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        int draws = 0;
        std::shared_ptr<Window> window;
        ::testing::internal::CaptureStdout();
        // Standard output is captured before the run so the first-frame line can be matched
        // exactly, trailing newline included.
        const int status = runSimulator(int(argv.size()), argv.data(), [&] {
            window = std::make_shared<Window>();
            window->addSubview(std::make_shared<Drawn>(draws));
            window->makeKeyAndVisible();
        });
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(draws, asked ? 1 : 0);
        if (asked)
            EXPECT_TRUE(std::regex_match(printed, std::regex("first frame: [0-9.]+ ms of CPU\n"))) << printed;
        else
            EXPECT_EQ(printed, "");
    }
}

} // namespace
} // namespace kit::sim
