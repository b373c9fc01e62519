// Every test process gets its own empty data directory, so tests never see each other's files,
// and its own thread as the main run loop's.
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    kit::RunLoop::main(); // the test's thread is the main thread, whichever thread asks next
    std::string pattern = (std::filesystem::temp_directory_path() / "tillora-test-XXXXXX").string();
    char* home = mkdtemp(pattern.data());
    if (home)
        setenv("TILLORA_HOME", home, 1);
    int result = RUN_ALL_TESTS();
    if (home) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
