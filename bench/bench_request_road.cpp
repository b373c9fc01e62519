// The whole request road for one home-feed page against the bare transfer and parse it rests on.
#include "app/Library/NetManager/DDNetManager.h"
#include "app/questions/Model/DDHomeModel.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"
#include "kit/net/FormEncoding.h"
#include "LoopbackServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <cstdlib>
#include <string>

namespace {

// A "/question/latest2" answer of 20 questions as the service sends it.
std::string latestPage()
{
    // Twenty questions with ids from 880000 and creation times 600 seconds apart; every third has
    // hastj set.
    kit::Value list = kit::Value::array();
    for (int i = 0; i < 20; ++i) {
        std::string id = std::to_string(880000 + i);
        list.push_back({
            {"item_type", 1},
            {"id", id},
            {"content", "玉米叶片发黄，下部叶子先黄，上面还是绿的，是缺肥还是生病了？"},
            {"extra", "今年雨水多，地里有积水"},
            {"area", "山东省"},
            {"district", "寿光市"},
            {"createtime", std::to_string(1797040800 - i * 600)},
            {"crop", "玉米"},
            {"replycount", "3"},
            {"viewcount", "128"},
            {"good", false},
            {"hascn", false},
            {"hastj", i % 3 == 0},
            {"is_fav", false},
            {"isfb", false},
            {"lat", 36},
            {"lon", 118},
            {"recommended", "0"},
            {"category", "病害"},
            {"picThumbs", {"http://img.example/t/" + id + "a.jpg", "http://img.example/t/" + id + "b.jpg"}},
            {"picUrls", {"http://img.example/o/" + id + "a.jpg", "http://img.example/o/" + id + "b.jpg"}},
            {"asker",
                {{"id", 1000 + i}, {"name", "种植户" + std::to_string(i)}, {"area", "山东省"}, {"level", 3},
                    {"portraitThumb", "http://img.example/p/" + id + ".jpg"}, {"hasExpert", false}, {"isAdmin", false},
                    {"followed", false}, {"sex", 1}, {"qcount", "12"}, {"rcount", "4"}}},
        });
    }
    // The list goes inside an envelope with errNo 0 and is dumped to one string.
    return kit::Value{{"errNo", 0}, {"errmsg", ""}, {"list", list}, {"has_crops", true}}.dump();
}

const kit::Value& pageParameters()
{
    // One static set of parameters, so both benchmarks send the same form.
    static const kit::Value parameters = {{"pn", "0"}, {"rn", "20"}, {"precreatetime", "0"}};
    return parameters;
}

class Service {
public:
    Service()
    {
        auto& server = loopback_.server();
        // The page is built once, when the service is made, and the handler sends that same string
        // every time.
        server.Post("/question/latest2", [body = latestPage()](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "text/html");
        });
        server.set_tcp_nodelay(true); // else Nagle and delayed ACKs dominate every loopback exchange
        loopback_.start();
    }
    std::string baseURL() const { return loopback_.baseURL(); }

private:
    bench::LoopbackServer loopback_;
};

// A function-local static, so both benchmarks share one server, started on first use.
Service& service()
{
    static Service running;
    return running;
}

void BM_requestRoad(benchmark::State& state)
{
    auto& loop = kit::RunLoop::main();
    // TILLORA_BASE_URL is set to the loopback address before any request in this benchmark.
    setenv("TILLORA_BASE_URL", service().baseURL().c_str(), 1);
    for (auto _ : state) {
        bool done = false;
        std::size_t questions = 0;
        auto request = DDNetManager::requestWithPath<DDHomeModel>(
            "/question/latest2", pageParameters(),
            [&](std::shared_ptr<DDHomeModel> page) {
                questions = page->list.size();
                done = true;
            },
            [&](const kit::Error& error) {
                state.SkipWithError(error.description.c_str());
                done = true;
            });
        // Both callbacks set done, so the loop stops on success or error, or when runUntil gives
        // up after its limit of 60.
        loop.runUntil([&] { return done; }, 60);
        // questions stays 0 after an error or when the wait ends early, so this also reports those
        // cases.
        if (questions != 20)
            state.SkipWithError("the page did not map into 20 questions");
    }
}
// Timed by wall clock, since much of each round trip is waiting on the socket rather than CPU on
// this thread.
BENCHMARK(BM_requestRoad)->UseRealTime();

// libcurl's write callback: appending every byte and returning size times count lets the transfer
// go on.
size_t appendBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void BM_bareCurlPostAndParse(benchmark::State& state)
{
    // One handle serves every iteration, so libcurl may reuse its connection between requests.
    CURL* curl = curl_easy_init();
    std::string url = service().baseURL() + "/question/latest2";
    std::string form = kit::formEncode(pageParameters());
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // libcurl does not copy POSTFIELDS, so form must outlive every perform.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        // The write callback only appends, so the previous body is cleared first.
        body.clear();
        if (curl_easy_perform(curl) != CURLE_OK)
            state.SkipWithError("the bare POST failed");
        kit::Value parsed = kit::Value::parse(body);
        benchmark::DoNotOptimize(parsed);
    }
    curl_easy_cleanup(curl);
}
BENCHMARK(BM_bareCurlPostAndParse)->UseRealTime();

} // namespace
