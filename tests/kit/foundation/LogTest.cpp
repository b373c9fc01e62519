/*
 * Checks that each log function writes its message to stderr with a level label, and that lines
 * written from several threads at once are never split.
 */
#include "kit/foundation/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Log, EachLevelReachesTheConsoleWithItsLevel)
{
    struct Case {
        void (*write)(std::string_view);
        const char* level;
    };
    // console writes at the info level, just as info does.
    const Case cases[] = {
        {kit::log::info, "info"},
        {kit::log::warn, "warning"},
        {kit::log::error, "error"},
        {kit::log::console, "info"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        c.write("webpage handel url :tillor://closeWebView");
        std::string out = testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find("webpage handel url :tillor://closeWebView"), std::string::npos) << out;
        EXPECT_NE(out.find(c.level), std::string::npos) << out;
    }
}

TEST(Log, LinesFromManyThreadsStayWhole)
{
    testing::internal::CaptureStderr();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                kit::log::console("thread-" + std::to_string(t) + "-line-" + std::to_string(i) + "-end");
        });
    for (auto& thread : threads)
        thread.join();
    std::string out = testing::internal::GetCapturedStderr();
    // Four threads write 50 lines each. Every line must appear intact, ending in its own newline,
    // so no write was interleaved into another.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; ++i)
            EXPECT_NE(
                out.find("thread-" + std::to_string(t) + "-line-" + std::to_string(i) + "-end\n"), std::string::npos);
}
