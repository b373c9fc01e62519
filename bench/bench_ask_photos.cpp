// - BM_fillPhotoCacheOfFortyCameraPhotos: the photo cache filled from 40 such photos while a grid
//   shows it, as when the ask form opens on an empty cache; the thumbnails are made off the main
//   loop. Counters: the fill's time and the longest hold of the main loop meanwhile (goal: under 16 ms).
// - BM_askWithSixCameraPhotos: asking a question with six 12-megapixel camera JPEGs from the photo
// library, as the form runs:
// picking each photo (the mark, the photo read and fitted within 960 off the main loop, the photo
// view) and sending (the uploads' JPEG encoding and digest on the upload queue, six uploads to a
// loopback object store, the create request). The longest hold of the main loop by one piece of
// work is BlockWatch's longest wait between two turns (BlockWatch.h). Goal: under 16 ms.
// Counters: the longest hold while picking and while sending (wall clock, so a loaded machine reads
// higher), and how long the six picks and the sending took in all.
#include "app/Library/DDNavigationController.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDAssetView.h"
#include "app/questions/Ask/DDAskImageContainerView.h"
#include "app/questions/Ask/TLAskController.h"
#include "BlockWatch.h"
#include "CameraPhotos.h"
#include "LoopbackServer.h"
#include "kit/device/PhotoLibrary.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/graphics/Image.h"
#include "kit/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using bench::BlockWatch;
using bench::Clock;
using bench::millisecondsSince;

constexpr int kPhotos = 6;

// The object store and the service on loopback: every upload and every question is taken.
class AskService {
public:
    AskService()
    {
        auto& server = loopback_.server();
        server.Put("/([^/]+)/(.+)", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        server.Post(TLAskController::createPath, [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"errNo":0,"qid":"1"})", "text/html");
        });
        server.set_payload_max_length(64 << 20);
        loopback_.start();
    }
    std::string baseURL() const { return loopback_.baseURL(); }

private:
    bench::LoopbackServer loopback_;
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
        BlockWatch picking;
        auto started = Clock::now();
        for (int item = 0; item < kPhotos; ++item) {
            auto pick = kit::dispatchAsyncMain([&grid, item] {
                grid->didSelectItemAtIndexPath(grid->collectionView(), {0, item});
            });
            runUntil([&] { return row->images().size() == std::size_t(item + 1); });
        }
        pickingMs += millisecondsSince(started);
        picking.stop();
        pickingHold = std::max(pickingHold, picking.longestMilliseconds());

        BlockWatch sending;
        started = Clock::now();
        auto send = kit::dispatchAsyncMain([&form] { form->submit(); });
        if (!runUntil([&] { return form->hasSubmit(); }))
            state.SkipWithError("the question was never created");
        sendingMs += millisecondsSince(started);
        sending.stop();
        sendingHold = std::max(sendingHold, sending.longestMilliseconds());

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
    double longestHold = 0, fillMs = 0;
    for (auto _ : state) {
        DDAssetView::resetPhotoCache();
        const auto started = Clock::now();
        // A grid built on an empty cache starts the fill (on the loop's next turn), and shows the
        // photos as they come.
        auto grid = DDAssetView::initWithFrame(window->bounds());
        window->addSubview(grid);
        BlockWatch filling;
        if (!runUntil([] { return !DDAssetView::isLoading(); }) || DDAssetView::allAssets().size() != kCameraPhotos)
            state.SkipWithError("the cache was not filled");
        kit::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        fillMs += millisecondsSince(started);
        filling.stop();
        longestHold = std::max(longestHold, filling.longestMilliseconds());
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
