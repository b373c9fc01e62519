// Every test process gets its own empty data directory, so tests never see each other's files,
// and its own thread as the main run loop's.
#include "kit/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Fontconfig keeps parts of its parsed configuration unreachable for the life of the process, and so
// do GTK, WebKit and the libraries under them once started; not ours to fix.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\nleak:libdbus-1.so\n"
           "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libwebkit2gtk-4.1.so\nleak:libjavascriptcoregtk-4.1.so\n";
}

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
