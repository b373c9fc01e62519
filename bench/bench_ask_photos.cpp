// - BM_fillPhotoCacheOfFortyCameraPhotos: the photo cache filled from 40 such photos while a grid
//   shows it, as when the ask form opens on an empty cache; the thumbnails are made off the main
//   loop. Counters: the fill's time and the longest hold of the main loop meanwhile (goal: under 16 ms).
// - BM_askWithSixCameraPhotos: asking a question with six 12-megapixel camera JPEGs from the photo
// library, as the form runs:
// picking each photo (the mark, the photo read and fitted within 960 off the main loop, the photo
// view) and sending (the uploads' JPEG encoding and digest on the upload queue, six uploads to a
// loopback object store, the create request). A probe
// timer due every millisecond notes how late each of its runs comes: the latest is the longest the
// loop was held by one piece of work, when no frame could have been drawn. Goal: under 16 ms.
// Counters: the longest hold while picking and while sending (wall clock, so a loaded machine reads
// higher), and how long the six picks and the sending took in all.
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDAssetView.h"
#include "app/questions/Ask/DDAskImageContainerView.h"
#include "app/questions/Ask/TLAskController.h"
#include "CameraPhotos.h"
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPhotos = 6;
constexpr double kProbeSeconds = 0.001;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The object store and the service on loopback: every upload and every question is taken.
class AskService {
public:
    AskService()
    {
        server_.Put("/([^/]+)/(.+)", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        server_.Post(TLAskController::createPath, [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"errNo":0,"qid":"1"})", "text/html");
        });
        server_.set_payload_max_length(64 << 20);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::yield();
    }
    ~AskService()
    {
        server_.stop();
        thread_.join();
    }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Notes the latest run of a timer due every millisecond, from start() until stop().
class HoldProbe {
public:
    void start()
    {
        longest_ = 0;
        due_ = Clock::now();
        schedule();
    }
    double stop()
    {
        timer_.cancel();
        return longest_;
    }

private:
    void schedule()
    {
        due_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kProbeSeconds));
        timer_ = kit::dispatchAfter(kProbeSeconds, [this] {
            longest_ = std::max(longest_, millisecondsBetween(due_, Clock::now()));
            schedule();
        });
    }

    Clock::time_point due_;
    double longest_ = 0;
    kit::Cancellable timer_;
};

bool runUntil(const std::function<bool()>& done)
{
    return kit::RunLoop::main().runUntil(done, 120);
}

void BM_askWithSixCameraPhotos(benchmark::State& state)
{
    kit::RunLoop::main();
    const auto home = std::filesystem::temp_directory_path() / ("tillora-bench-ask-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / "Photos");
    setenv("TILLORA_HOME", home.c_str(), 1);
    std::ofstream(home / "device.json")
        << R"({"photos": {"authorization": "authorized"}, "camera": {"available": false}})";
    for (int i = 0; i < kPhotos; ++i)
        bench::saveCameraJpeg(home / "Photos" / ("IMG_" + std::to_string(1000 + i) + ".jpg"), i);
    AskService service;
    setenv("TILLORA_BASE_URL", service.baseURL().c_str(), 1);
    setenv("TILLORA_OSS_ENDPOINT", service.baseURL().c_str(), 1);

    DDUserManager::sharedInstance().triggerUserKovWithUser(TLModel::modelOfClass<DDUser>({{"id", 1}}));
    DDAssetView::loadPhotos();
    runUntil([] { return DDAssetView::allAssets().size() == kPhotos; });

    auto window = std::make_shared<kit::Window>();
    auto base = std::make_shared<kit::ViewController>();
    window->setRootViewController(base);
    window->makeKeyAndVisible();
    kit::RunLoop::main().runUntilIdle();

    HoldProbe probe;
    double pickingHold = 0, sendingHold = 0, pickingMs = 0, sendingMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        auto form = std::make_shared<TLAskController>();
        base->presentViewController(DDNavigationController::initWithRootViewController(form), false);
        kit::RunLoop::main().runUntilIdle();
        form->askContentModel()->content = "六张照片的问题";
        auto grid = form->assetView();
        auto row = form->imageContainerView();

        // Each pick is a tap of its own, after the one before has been answered.
        probe.start();
        auto started = Clock::now();
        for (int item = 0; item < kPhotos; ++item) {
            auto pick = kit::dispatchAsyncMain([&grid, item] {
                grid->didSelectItemAtIndexPath(grid->collectionView(), {0, item});
            });
            runUntil([&] { return row->images().size() == std::size_t(item + 1); });
        }
        pickingMs += millisecondsBetween(started, Clock::now());
        pickingHold = std::max(pickingHold, probe.stop());

        probe.start();
        started = Clock::now();
        auto send = kit::dispatchAsyncMain([&form] { form->submit(); });
        if (!runUntil([&] { return form->hasSubmit(); }))
            state.SkipWithError("the question was never created");
        sendingMs += millisecondsBetween(started, Clock::now());
        sendingHold = std::max(sendingHold, probe.stop());

        // The form goes by itself 0.7 s after its success; once its closing has ended, the grid's
        // picks are cleared with it.
        std::weak_ptr<TLAskController> gone = form;
        form.reset();
        grid.reset();
        row.reset();
        runUntil([&] { return gone.expired(); });
        ++rounds;
    }
    state.counters["picking_longest_hold_ms"] = pickingHold;
    state.counters["sending_longest_hold_ms"] = sendingHold;
    state.counters["six_picks_ms"] = pickingMs / rounds;
    state.counters["sending_ms"] = sendingMs / rounds;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
BENCHMARK(BM_askWithSixCameraPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_fillPhotoCacheOfFortyCameraPhotos(benchmark::State& state)
{
    constexpr std::size_t kCameraPhotos = 40;
    kit::RunLoop::main();
    const auto home = std::filesystem::temp_directory_path() / ("tillora-bench-fill-" + std::to_string(getpid()));
    setenv("TILLORA_HOME", home.c_str(), 1);
    bench::saveCameraPhotos(home / "Photos", int(kCameraPhotos));
    std::ofstream(home / "device.json") << R"({"photos": {"authorization": "authorized"}})";

    auto window = std::make_shared<kit::Window>();
    window->makeKeyAndVisible();
    HoldProbe probe;
    double longestHold = 0, fillMs = 0;
    for (auto _ : state) {
        DDAssetView::resetPhotoCache();
        const auto started = Clock::now();
        // A grid built on an empty cache starts the fill (on the loop's next turn), and shows the
        // photos as they come.
        auto grid = DDAssetView::initWithFrame(window->bounds());
        window->addSubview(grid);
        probe.start();
        if (!runUntil([] { return !DDAssetView::isLoading(); }) || DDAssetView::allAssets().size() != kCameraPhotos)
            state.SkipWithError("the cache was not filled");
        kit::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        fillMs += millisecondsBetween(started, Clock::now());
        longestHold = std::max(longestHold, probe.stop());
        grid->removeFromSuperview();
    }
    state.counters["fill_ms"] = fillMs / double(state.iterations());
    state.counters["fill_longest_hold_ms"] = longestHold;
    state.counters["fill_longest_hold_goal_ms"] = 16;
    DDAssetView::resetPhotoCache();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
BENCHMARK(BM_fillPhotoCacheOfFortyCameraPhotos)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
