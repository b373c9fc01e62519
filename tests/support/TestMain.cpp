// Many tests share a process (its start under the sanitizers is slow), and each must find it as a
// new one: its own empty data directory, the TILLORA_ settings the process started with, and every
// shared instance in its first state. The test's thread is the main run loop's.
// All a process puts in the temp folder lives in one folder of its own (TMPDIR points there), which
// goes with the process however it ends; a test that leaves anything in it fails.
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

extern char** environ;

namespace {

using Environment = std::map<std::string, std::string>;

// The TILLORA_ settings of the moment.
Environment tilloraSettings()
{
    Environment settings;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (text.rfind("TILLORA_", 0) == 0)
            if (auto equals = text.find('='); equals != std::string::npos)
                settings[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return settings;
}

// An empty folder of its own in `parent`, or none when it cannot be made.
std::string newFolder(const std::filesystem::path& parent, const char* prefix)
{
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void removeFolder(const std::string& folder)
{
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

// Removes the folder once this process is gone, a crash or a timeout's kill included: a child waits
// for the end of a pipe that only this process holds open.
void removeWhenGone(const std::string& folder)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    if (fork() == 0) {
        int nowhere = open("/dev/null", O_RDWR); // keeps no one waiting for this process's output
        for (int stream : {0, 1, 2})
            dup2(nowhere, stream);
        close(ends[1]);
        char byte;
        while (read(ends[0], &byte, 1) != 0) {}
        removeFolder(folder);
        _exit(0);
    }
    close(ends[0]);
}

class EachTestAlone : public ::testing::EmptyTestEventListener {
public:
    EachTestAlone(std::string temp, std::string processHome)
        : started_(tilloraSettings()), temp_(std::move(temp)), processHome_(std::move(processHome))
    {
    }

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        home_ = newFolder(temp_, "home-");
        if (!home_.empty())
            setenv("TILLORA_HOME", home_.c_str(), 1);
    }

    // After the fixture is gone: what it left behind goes before the next test starts. The printer
    // hears of the end after this, so a failure added here is the test's.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        kit::resetSharedState();
        for (const auto& [name, value] : tilloraSettings())
            if (!started_.count(name))
                unsetenv(name.c_str());
        for (const auto& [name, value] : started_)
            setenv(name.c_str(), value.c_str(), 1);
        removeFolder(home_);
        home_.clear();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(temp_, ignored))
            if (entry.path() != processHome_) {
                ADD_FAILURE() << "left in the temp folder: " << entry.path().filename();
                removeFolder(entry.path());
            }
    }

    const Environment started_;
    const std::string temp_;
    const std::string processHome_;
    std::string home_;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A death test's child runs in its parent's folders and leaves them to it.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
        kit::RunLoop::main();
        return RUN_ALL_TESTS();
    }
    // Before any thread starts, for the folder's guard is forked.
    const std::string temp = newFolder(std::filesystem::temp_directory_path(), "tillora-test-");
    if (temp.empty()) {
        std::perror("no folder of its own in the temp folder");
        return EXIT_FAILURE;
    }
    removeWhenGone(temp);
    setenv("TMPDIR", temp.c_str(), 1);
    // The process's own directory, for what a suite sets up before its first test.
    const std::string home = newFolder(temp, "process-");
    setenv("TILLORA_HOME", home.c_str(), 1);
    kit::RunLoop::main(); // the test's thread is the main thread, whichever thread asks next
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestAlone(temp, home));
    int result = RUN_ALL_TESTS();
    removeFolder(temp);
    return result;
}
