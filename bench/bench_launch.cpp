// BM_LaunchWithFortyCameraPhotos: the first frame with 40 camera photos (4032 x 3024) in the photo
// library, whose thumbnails the app starts making at launch, against the same launch without photos,
// turn by turn in one run. Goal: at most 1.1 times as long.
//
// Launch of `tillora --headless` against a loopback service: from process start to "/entrance"
// received by the service, and to the first frame drawn as a window shows it (`--first-frame`: the
// launch's ready work done, the screen drawn once, no picture file written). Beside the wall time,
// the CPU time the launched process had used by then, which a busy machine disturbs less.
// An absolute time moves with the machine, so each run also times its floor (launch_floor: the same
// libraries, the fonts set up, one label drawn) and reports the first frame over it. Goal: at most
// 1.3 times the floor, 1.6 times with a stored feed.
#include "app/questions/Model/DDHomeModel.h"
#include "CameraPhotos.h"
#include "LoopbackServer.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Screen.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path buildFolder()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
}

const std::filesystem::path tillora = buildFolder() / "app" / "tillora";
const std::filesystem::path launchFloor = buildFolder() / "bench" / "launch_floor";

class LoopbackService {
public:
    LoopbackService()
    {
        auto& server = loopback_.server();
        server.Post("/entrance", [this](const httplib::Request&, httplib::Response& res) {
            entranceAt_ = Clock::now().time_since_epoch().count();
            res.set_content(R"({"errNo":0,"token":"t"})", "text/html");
        });
        server.Post("/res", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"errNo":0,"plants":[]})", "text/html");
        });
        loopback_.start();
    }
    std::string baseURL() const { return loopback_.baseURL(); }
    void reset() { entranceAt_ = 0; }
    Clock::rep entranceAt() const { return entranceAt_; }

private:
    std::atomic<Clock::rep> entranceAt_{0};
    bench::LoopbackServer loopback_; // stops before what its answers write goes
};

// Runs the program to its exit, handing each line it prints to `printed` when given; answers false
// when it could not be started or failed.
bool runProgram(const std::filesystem::path& path, const std::vector<std::string>& arguments,
    const std::vector<std::string>& environment, const std::function<void(const std::string&)>& printed = {})
{
    std::vector<char*> argv;
    const std::string program = path;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry)
        envp.push_back(*entry);
    for (const auto& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    int output[2] = {-1, -1};
    if (printed && pipe2(output, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (printed)
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (printed) {
        close(output[1]);
        // Read to the end, so the program never waits on a full pipe.
        if (FILE* lines = fdopen(output[0], "r")) {
            char* line = nullptr;
            std::size_t size = 0;
            while (getline(&line, &size, lines) > 0)
                printed(line);
            free(line);
            fclose(lines);
        }
    }
    if (!started)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The program from its start to its first frame drawn (as a window would show it), added to `ms`,
// and the CPU time it had used by then, all its threads, added to `cpuMs`.
bool firstFrame(
    const std::filesystem::path& program, const std::vector<std::string>& environment, double& ms, double& cpuMs)
{
    constexpr std::string_view mark = "first frame: ";
    const auto start = Clock::now();
    std::optional<Clock::time_point> drawnAt;
    double cpu = 0;
    if (!runProgram(program, {"--headless", "--first-frame", "--seconds", "0"}, environment,
            [&](const std::string& line) {
                if (!drawnAt && line.starts_with(mark)) {
                    drawnAt = Clock::now();
                    cpu = std::stod(line.substr(mark.size()));
                }
            }) ||
        !drawnAt)
        return false;
    ms += std::chrono::duration<double, std::milli>(*drawnAt - start).count();
    cpuMs += cpu;
    return true;
}

// The first frame's times, the floor's, and the first frame over the floor (wall and CPU) beside
// its goal.
void reportFrames(
    benchmark::State& state, double frameMs, double frameCpuMs, double floorMs, double floorCpuMs, double goal)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = frameMs / runs;
    state.counters["first_frame_cpu_ms"] = frameCpuMs / runs;
    state.counters["floor_ms"] = floorMs / runs;
    state.counters["floor_cpu_ms"] = floorCpuMs / runs;
    state.counters["over_floor"] = frameMs / floorMs;
    state.counters["cpu_over_floor"] = frameCpuMs / floorCpuMs;
    state.counters["over_floor_goal"] = goal;
}

void BM_Launch(benchmark::State& state)
{
    LoopbackService service;
    const auto home = std::filesystem::temp_directory_path() / ("tillora-bench-launch-" + std::to_string(getpid()));
    const std::vector<std::string> environment{
        "TILLORA_HOME=" + home.string(), "TILLORA_BASE_URL=" + service.baseURL()};
    double entranceTotal = 0, frameTotal = 0, frameCpu = 0, floorTotal = 0, floorCpu = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        service.reset();

        // "/entrance": give the app a moment of running time so the request surely leaves.
        const auto start = Clock::now();
        if (!runProgram(tillora, {"--headless", "--seconds", "0.5"}, environment) || service.entranceAt() == 0) {
            state.SkipWithError("tillora did not send /entrance");
            break;
        }
        entranceTotal +=
            std::chrono::duration<double, std::milli>(Clock::duration(service.entranceAt()) - start.time_since_epoch())
                .count();

        if (!firstFrame(tillora, environment, frameTotal, frameCpu) ||
            !firstFrame(launchFloor, environment, floorTotal, floorCpu)) {
            state.SkipWithError("no first frame");
            break;
        }
    }
    std::filesystem::remove_all(home);
    const double runs = static_cast<double>(state.iterations());
    state.counters["entrance_ms"] = entranceTotal / runs;
    reportFrames(state, frameTotal, frameCpu, floorTotal, floorCpu, 1.3);
}
BENCHMARK(BM_Launch)->Iterations(10)->Unit(benchmark::kMillisecond);

// A stored home feed of 40 questions, each with a picture and its row height measured at the
// screen's width, as a user who has read the feed before starts the app with.
kit::Value storedFeed()
{
    kit::Value list = kit::Value::array();
    for (int i = 0; i < 40; ++i)
        list.push_back({{"item_type", 1}, {"id", std::to_string(30000 + i)},
            {"content", "早稻叶片上出现褐色梭形病斑，中间灰白色，这是什么病" + std::to_string(i)},
            {"extra", "田里一半的稻子都这样，前几天下过大雨，用过一次多菌灵没有效果"}, {"district", "湖南省 长沙市"},
            {"createtime", std::to_string(1700000000 - i * 600)}, {"replycount", std::to_string(i % 7)},
            {"good", i % 3 == 0}, {"hascn", i % 2 == 0}, {"hastj", i % 5 == 0},
            {"picThumbs", {"http://127.0.0.1:9/t.jpg", "http://127.0.0.1:9/u.jpg"}}});
    auto feed = TLModel::modelOfClass<DDHomeModel>({{"list", list}});
    for (auto& item : feed->list) {
        item->cellHeight = 158;
        item->cellWidth = kit::Screen::main().bounds().width();
    }
    return feed->archive();
}

// From process start to the first frame drawn with a stored feed of 40 rows on the first tab.
void BM_LaunchWithStoredFeed(benchmark::State& state)
{
    LoopbackService service;
    const auto home = std::filesystem::temp_directory_path() / ("tillora-bench-feed-" + std::to_string(getpid()));
    const std::vector<std::string> environment{
        "TILLORA_HOME=" + home.string(), "TILLORA_BASE_URL=" + service.baseURL()};
    const kit::Value feed = storedFeed();
    double frameTotal = 0, frameCpu = 0, floorTotal = 0, floorCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        kit::UserDefaults(home / "defaults.sqlite").set("homeListModle", feed);
        state.ResumeTiming();

        if (!firstFrame(tillora, environment, frameTotal, frameCpu) ||
            !firstFrame(launchFloor, environment, floorTotal, floorCpu)) {
            state.SkipWithError("no first frame");
            break;
        }
    }
    std::filesystem::remove_all(home);
    reportFrames(state, frameTotal, frameCpu, floorTotal, floorCpu, 1.6);
}
BENCHMARK(BM_LaunchWithStoredFeed)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_LaunchWithFortyCameraPhotos(benchmark::State& state)
{
    LoopbackService service;
    const auto base = std::filesystem::temp_directory_path() / ("tillora-bench-photos-" + std::to_string(getpid()));
    const auto none = base / "none", photos = base / "photos";
    std::filesystem::create_directories(none);
    bench::saveCameraPhotos(photos / "Photos", 40);
    double noneMs = 0, photosMs = 0, noneCpu = 0, photosCpu = 0;
    const auto drawnIn = [&](const std::filesystem::path& home, double& total, double& cpu) {
        return firstFrame(
            tillora, {"TILLORA_HOME=" + home.string(), "TILLORA_BASE_URL=" + service.baseURL()}, total, cpu);
    };
    for (auto _ : state) {
        if (!drawnIn(none, noneMs, noneCpu) || !drawnIn(photos, photosMs, photosCpu)) {
            state.SkipWithError("tillora did not draw its first frame");
            break;
        }
    }
    std::filesystem::remove_all(base);
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_frame_no_photos_ms"] = noneMs / runs;
    state.counters["first_frame_40_photos_ms"] = photosMs / runs;
    state.counters["first_frame_40_photos_cpu_ms"] = photosCpu / runs;
    state.counters["photos_to_none"] = photosMs / noneMs;
    state.counters["photos_to_none_goal"] = 1.1;
}
BENCHMARK(BM_LaunchWithFortyCameraPhotos)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
