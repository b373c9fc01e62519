// Launch of `tillora --headless` against a loopback service: from process start to "/entrance"
// received by the service, and to the first frame drawn (the process runs no time after launching,
// draws its screen once into a PNG and exits, so that is an upper bound of the first frame).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path tilloraProgram()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "tillora";
}

class LoopbackService {
public:
    LoopbackService()
    {
        server_.Post("/entrance", [this](const httplib::Request&, httplib::Response& res) {
            entranceAt_ = Clock::now().time_since_epoch().count();
            res.set_content(R"({"errNo":0,"token":"t"})", "text/html");
        });
        server_.Post("/res", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"errNo":0,"plants":[]})", "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); }); // bound and listening already
    }
    ~LoopbackService()
    {
        server_.stop();
        thread_.join();
    }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void reset() { entranceAt_ = 0; }
    Clock::rep entranceAt() const { return entranceAt_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<Clock::rep> entranceAt_{0};
};

// Runs tillora to its exit; answers false when it could not be started or failed.
bool runTillora(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    const std::string program = tilloraProgram();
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
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Launch(benchmark::State& state)
{
    LoopbackService service;
    const auto home = std::filesystem::temp_directory_path() / ("tillora-bench-launch-" + std::to_string(getpid()));
    const std::vector<std::string> environment{
        "TILLORA_HOME=" + home.string(), "TILLORA_BASE_URL=" + service.baseURL()};
    double entranceTotal = 0, frameTotal = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        service.reset();

        // "/entrance": give the app a moment of running time so the request surely leaves.
        const auto start = Clock::now();
        if (!runTillora({"--headless", "--seconds", "0.5"}, environment) || service.entranceAt() == 0) {
            state.SkipWithError("tillora did not send /entrance");
            break;
        }
        entranceTotal +=
            std::chrono::duration<double, std::milli>(Clock::duration(service.entranceAt()) - start.time_since_epoch())
                .count();

        const auto frameStart = Clock::now();
        if (!runTillora({"--headless", "--seconds", "0", "--screenshot", (home / "first.png").string()}, environment)) {
            state.SkipWithError("tillora did not draw its first frame");
            break;
        }
        frameTotal += std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
    }
    std::filesystem::remove_all(home);
    const double runs = static_cast<double>(state.iterations());
    state.counters["entrance_ms"] = entranceTotal / runs;
    state.counters["first_frame_ms"] = frameTotal / runs;
}
BENCHMARK(BM_Launch)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
