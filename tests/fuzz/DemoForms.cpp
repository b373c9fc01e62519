// A form POST to the demo service, as the app or anyone on the machine may send it: the first line is
// the path, the rest the form body. Each input meets the seed's data afresh, signed in as its sample
// user; every answer must be an envelope, never an exception.
#include "kit/foundation/RunLoop.h"
#include "tools/demo-service/Inbox.h"
#include "tools/demo-service/Seed.h"
#include "tools/demo-service/Store.h"

#include <httplib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const demo::Seed seed = [] {
        kit::RunLoop::main().useManualClock(1'700'000'000);
        return demo::loadSeed(demo::seedInSources(), demo::serviceTime());
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::string path = input.substr(0, lineEnd);
    httplib::Params form;
    if (lineEnd < input.size())
        httplib::detail::parse_query_text(input.substr(lineEnd + 1), form);

    demo::Store store(seed,
        {.baseURL = "http://127.0.0.1:8642",
            .bucket = "tillora-pics",
            .signedIn = true,
            .smsCode = "2468",
            .lightPasswordHashing = true});
    demo::Inbox inbox(seed);
    demo::Call call;
    call.token = demo::answerForm(store, inbox, "/entrance", call).cookieToken;
    for (const auto& [name, value] : form)
        call.params[name] = value;
    demo::answerForm(store, inbox, path, call);
    return 0;
}
