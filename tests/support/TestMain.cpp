// Many tests share a process (its start under the sanitizers is slow), and each must find it as a
// new one: its own empty data directory, the TILLORA_ settings the process started with, and every
// shared instance in its first state. The test's thread is the main run loop's.
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// An empty folder of its own, or none when it cannot be made.
std::string newFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tillora-test-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void removeFolder(const std::string& folder)
{
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

class EachTestAlone : public ::testing::EmptyTestEventListener {
public:
    EachTestAlone() : started_(tilloraSettings()) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        home_ = newFolder();
        if (!home_.empty())
            setenv("TILLORA_HOME", home_.c_str(), 1);
    }

    // After the fixture is gone: what it left behind goes before the next test starts.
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
    }

    const Environment started_;
    std::string home_;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    kit::RunLoop::main(); // the test's thread is the main thread, whichever thread asks next
    // The process's own directory, for what a suite sets up before its first test.
    std::string home = newFolder();
    if (!home.empty())
        setenv("TILLORA_HOME", home.c_str(), 1);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestAlone);
    int result = RUN_ALL_TESTS();
    removeFolder(home);
    return result;
}
