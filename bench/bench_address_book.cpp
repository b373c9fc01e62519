// An address book of 5,000 contacts (a generated vCard: Chinese names, some Latin, a few without
// a name, numbers written in several ways) through the address-book friends screen's pieces. Goals:
// read, grouped and indexed off the main thread in under 200 ms, the main loop never blocked over
// 16 ms, and every step of scrolling the list under 8 ms.
//
// - BM_readGroupAndHandOver: the book read and grouped on a serial queue, as the screen does, and
//   handed over on the main loop; counters: the time to the hand-over, and the longest wait between
//   two turns of a 1 ms timer on the main loop meanwhile (the longest block).
// - BM_openFriendsScreen: the screen itself against a loopback service that knows every seventh
//   number; from opening to the list filled with the service's answer, with the same longest block
//   (which now takes in the reload on the main loop). The first opening on its own, in a process of
//   its own (this program started again), against the goal of 16 ms: as a user first opens the
//   screen, once the text warm-up the simulator starts after its first frame is over, with nothing
//   of the screen's own loaded.
// - BM_scrollFriendsList: the filled list, once drawn, scrolled by a tenth of the screen per step,
//   each step laid out and drawn as the screen's picture, on down the list; the mean and the slowest step (wall
//   clock, and this thread's processor time, which leaves out what other programs took).
// The main-loop counters are BlockWatch's (BlockWatch.h): the longest wall-clock wait between two
// timer turns and the most processor time the main thread spent between two turns.
#include "app/Library/DDNavigationController.h"
#include "app/people/Friends/TLAddressBookViewController.h"
#include "app/people/Friends/TLContactGroups.h"
#include "BlockWatch.h"
#include "LoopbackServer.h"
#include "kit/device/AddressBook.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/TextWarmUp.h"
#include "kit/ui/Rendering.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "kit/ui/lists/TableView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using bench::BlockWatch;
using bench::Clock;
using bench::millisecondsSince;
using bench::threadMilliseconds;

constexpr int kContacts = 5000;

// The i-th contact's card. Names from common surnames and given names; every tenth a Latin name,
// every hundredth only a number; numbers bare, with +86, with dashes or with spaces.
std::string card(int i)
{
    static const char* surnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱",
        "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹", "欧阳", "诸葛"};
    static const char* given[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰",
        "娟", "涛", "明", "超", "秀兰", "霞", "平", "刚", "桂英", "建国", "玉梅", "大山", "小红", "一"};
    static const char* latin[] = {"Lily", "Tom", "anna", "Bob", "Carol", "david", "Eve", "Frank", "grace", "Henry"};
    char number[32];
    const long base = 13'000'000'000L + long(i) * 7919L % 999'999'999L;
    switch (i % 4) {
    case 0:
        std::snprintf(number, sizeof number, "%ld", base);
        break;
    case 1:
        std::snprintf(number, sizeof number, "+86 %ld", base);
        break;
    case 2:
        std::snprintf(
            number, sizeof number, "%03ld-%04ld-%04ld", base / 100'000'000, base / 10'000 % 10'000, base % 10'000);
        break;
    default:
        std::snprintf(
            number, sizeof number, "%03ld %04ld %04ld", base / 100'000'000, base / 10'000 % 10'000, base % 10'000);
    }
    std::string name;
    if (i % 100 == 99)
        name = "";
    else if (i % 10 == 3)
        name = std::string(latin[(i / 10) % 10]) + " " + std::to_string(i);
    else
        name = std::string(surnames[i % 32]) + given[(i / 32) % 28] + (i % 3 == 0 ? given[(i / 7) % 28] : "");
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    if (!name.empty())
        text += "FN:" + name + "\r\n";
    text += std::string("TEL;TYPE=CELL:") + number + "\r\nEND:VCARD\r\n";
    return text;
}

// A phone of its own: a fresh data directory holding the book (access allowed by default).
struct Phone {
    Phone()
    {
        home = std::filesystem::temp_directory_path() / ("tillora-bench-book-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        setenv("TILLORA_HOME", home.c_str(), 1);
        std::ofstream book(kit::LocalAddressBook::file(), std::ios::binary);
        for (int i = 0; i < kContacts; ++i)
            book << card(i);
    }
    ~Phone() { std::filesystem::remove_all(home); }
    std::filesystem::path home;
};

Phone& phone()
{
    static Phone made;
    return made;
}

void BM_readGroupAndHandOver(benchmark::State& state)
{
    phone();
    auto queue = kit::DispatchQueue::serial("bench.addressbook");
    double total = 0, queueProcessor = 0, longestBlock = 0, longestBlockProcessor = 0;
    std::size_t sections = 0, people = 0;
    for (auto _ : state) {
        BlockWatch watch;
        const auto start = Clock::now();
        bool handedOver = false;
        double tookMs = 0;
        std::atomic<double> workProcessor{0};
        TLContactGroups arrived;
        queue->async([&] {
            const double processorStart = threadMilliseconds();
            auto groups = TLContactGroups::groupPeople(kit::AddressBook::current()->people());
            workProcessor = threadMilliseconds() - processorStart;
            kit::dispatchAsyncMain([&, groups = std::move(groups)]() mutable {
                tookMs = millisecondsSince(start);
                arrived = std::move(groups);
                handedOver = true;
            }).detach();
        });
        kit::RunLoop::main().runUntil([&] { return handedOver; }, 60);
        watch.stop();
        longestBlock = std::max(longestBlock, watch.longestMilliseconds());
        longestBlockProcessor = std::max(longestBlockProcessor, watch.longestProcessorMilliseconds());
        total += tookMs;
        queueProcessor += workProcessor;
        sections = arrived.indexArray.size();
        people = 0;
        for (const auto& names : arrived.nameArr)
            people += names.size();
    }
    const double iterations = double(state.iterations());
    state.counters["handover_ms"] = total / iterations;
    state.counters["queue_cpu_ms"] = queueProcessor / iterations;
    state.counters["longest_main_block_ms"] = longestBlock;
    state.counters["longest_main_block_cpu_ms"] = longestBlockProcessor;
    state.counters["contacts"] = double(people);
    state.counters["sections"] = double(sections);
}
BENCHMARK(BM_readGroupAndHandOver)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The "phone" field of a form body: cleaned numbers joined by commas (escaped as "%2C").
std::string sentNumbers(const std::string& body)
{
    const auto start = body.find("phone=");
    if (start == std::string::npos)
        return {};
    std::string field = body.substr(start + 6, body.find('&', start) - start - 6);
    std::string numbers;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field.compare(i, 3, "%2C") == 0) {
            numbers += ',';
            i += 2;
        } else {
            numbers += field[i];
        }
    }
    return numbers;
}

// The service's stand-in: every seventh number sent belongs to a user of the service.
class ContactsService {
public:
    ContactsService()
    {
        // The body is read raw: the server library refuses forms over 8 KB, and 5,000 numbers are more.
        loopback_.server().Post("/friends/submit/contacts",
            [](const httplib::Request&, httplib::Response& response, const httplib::ContentReader& read) {
                std::string body;
                read([&](const char* data, std::size_t length) {
                    body.append(data, length);
                    return true;
                });
                kit::Value data = kit::Value::array();
                std::stringstream numbers(sentNumbers(body));
                std::string number;
                for (int i = 0; std::getline(numbers, number, ','); ++i)
                    if (i % 7 == 0 && !number.empty())
                        data.push_back({{"phone", number}, {"rel", i % 5}, {"id", 100000 + i},
                            {"name", "农友" + std::to_string(i)}, {"portraitThumb", ""}});
                response.set_content(kit::Value{{"errNo", 0}, {"data", data}}.dump(), "text/html");
            });
        loopback_.start();
        setenv("TILLORA_BASE_URL", loopback_.baseURL().c_str(), 1);
    }

private:
    bench::LoopbackServer loopback_;
};

// A phone-sized window showing the friends screen in its stack, until it has listed the book.
struct FriendsScreen {
    FriendsScreen()
    {
        window->makeKeyAndVisible();
        window->setRootViewController(stack);
        kit::RunLoop::main().runUntilIdle();
    }
    // Answers the time from opening to the filled list.
    double openAndList()
    {
        const auto start = Clock::now();
        screen = std::make_shared<TLAddressBookViewController>();
        stack->pushViewController(screen, false);
        kit::RunLoop::main().runUntil([&] { return !screen->friendModelArr().empty(); }, 60);
        // The reload runs on the turn after the list is set.
        kit::RunLoop::main().runUntilIdle();
        return millisecondsSince(start);
    }
    void close()
    {
        stack->popViewController(false);
        screen.reset();
        kit::RunLoop::main().runUntilIdle();
    }

    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Screen::main().bounds());
    std::shared_ptr<DDNavigationController> stack =
        DDNavigationController::initWithRootViewController(std::make_shared<kit::ViewController>());
    std::shared_ptr<TLAddressBookViewController> screen;
};

// Set for this program started again to open the screen once (firstOpening).
constexpr const char* kFirstOpeningOnly = "TILLORA_BENCH_FIRST_OPENING";

// The screen's first opening in this process, as a user meets it: the window is shown and the text
// warm-up the simulator starts after its first frame (TextWarmUp.h) is over, as it is by the time
// anyone has tapped their way to this screen. Writes the longest block, wall clock and processor time.
int firstOpening()
{
    phone();
    ContactsService service;
    FriendsScreen friends;
    bool warm = false;
    kit::warmUpText([&] { warm = true; });
    if (!kit::RunLoop::main().runUntil([&] { return warm; }, 60))
        return 1;
    BlockWatch watch;
    friends.openAndList();
    watch.stop();
    std::printf("%f %f\n", watch.longestMilliseconds(), watch.longestProcessorMilliseconds());
    friends.close();
    return 0;
}

// The first opening in a fresh process: this program started again to do only that.
bool firstOpeningApart(double& longestMs, double& longestProcessorMs)
{
    const std::string command =
        std::string(kFirstOpeningOnly) + "=1 '" + std::filesystem::canonical("/proc/self/exe").string() + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return false;
    const bool read = std::fscanf(child, "%lf %lf", &longestMs, &longestProcessorMs) == 2;
    return pclose(child) == 0 && read;
}

void BM_openFriendsScreen(benchmark::State& state)
{
    double firstLongest = 0, firstLongestProcessor = 0;
    if (!firstOpeningApart(firstLongest, firstLongestProcessor)) {
        state.SkipWithError("the first opening in a process of its own failed");
        return;
    }
    phone();
    ContactsService service;
    FriendsScreen friends;
    // Later openings: this process's first is the one above.
    friends.openAndList();
    friends.close();
    double total = 0, longestBlock = 0, longestBlockProcessor = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        BlockWatch watch;
        total += friends.openAndList();
        watch.stop();
        longestBlock = std::max(longestBlock, watch.longestMilliseconds());
        longestBlockProcessor = std::max(longestBlockProcessor, watch.longestProcessorMilliseconds());
        rows = 0;
        for (const auto& section : friends.screen->friendModelArr())
            rows += section.size();
        friends.close();
    }
    state.counters["listed_ms"] = total / double(state.iterations());
    state.counters["longest_main_block_ms"] = longestBlock;
    state.counters["longest_main_block_cpu_ms"] = longestBlockProcessor;
    state.counters["rows"] = double(rows);
    state.counters["first_open_longest_main_block_ms"] = firstLongest;
    state.counters["first_open_longest_main_block_cpu_ms"] = firstLongestProcessor;
    state.counters["first_open_goal_ms"] = 16;
}
BENCHMARK(BM_openFriendsScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_scrollFriendsList(benchmark::State& state)
{
    phone();
    ContactsService service;
    FriendsScreen friends;
    friends.openAndList();
    auto& table = *friends.screen->contactTableView()->tableView();
    auto& window = *friends.window;
    window.layoutIfNeeded();
    // The screen as shown before the first step: its first drawing is not a scroll step.
    benchmark::DoNotOptimize(kit::snapshot(window));
    const double step = kit::Screen::main().bounds().height() / 10;
    const double bottom = std::max(0.0, table.contentSize().height - table.bounds().height());

    double slowest = 0, slowestProcessor = 0, total = 0;
    long steps = 0;
    double offset = 0;
    for (auto _ : state) {
        offset = offset + step > bottom ? 0 : offset + step;
        const auto start = Clock::now();
        const double processorStart = threadMilliseconds();
        table.setContentOffset({0, offset});
        window.layoutIfNeeded();
        benchmark::DoNotOptimize(kit::snapshot(window));
        const double took = millisecondsSince(start);
        slowestProcessor = std::max(slowestProcessor, threadMilliseconds() - processorStart);
        slowest = std::max(slowest, took);
        total += took;
        ++steps;
    }
    state.counters["mean_step_ms"] = total / double(steps);
    state.counters["slowest_step_ms"] = slowest;
    state.counters["slowest_step_cpu_ms"] = slowestProcessor;
    state.counters["list_height_screens"] = table.contentSize().height / table.bounds().height();
    friends.close();
}
BENCHMARK(BM_scrollFriendsList)->Unit(benchmark::kMillisecond)->Iterations(1000);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv(kFirstOpeningOnly))
        return firstOpening();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
