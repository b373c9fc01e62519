// What a request may cost the service before any route reads it: a body beyond the largest, however
// it is sent, a compressed body the library would unpack, and a header section without end.
#include "tests/tools/DemoServiceFixture.h"

#include <httplib.h>

namespace {

class DemoRequestLimitsTest : public DemoServiceTest {
protected:
    httplib::Client client = outsideClient();
};

TEST_F(DemoRequestLimitsTest, ABodyBeyondTheLargestIsRefusedHoweverItIsSent)
{
    constexpr std::size_t kPiece = 64 * 1024;
    struct Case {
        const char* method;
        std::size_t bytes;
        int status;
    };
    const Case cases[] = {
        {"POST", 9 * 1024 * 1024, 200},
        {"POST", 11 * 1024 * 1024, 413},
        {"PUT", 9 * 1024 * 1024, 403}, // read whole, then refused unsigned
        {"PUT", 11 * 1024 * 1024, 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.bytes));
        // Without a length the client sends it chunked, so only the service's own count can stop it.
        auto provider = [&](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= c.bytes) {
                sink.done();
                return true;
            }
            const std::string piece(std::min(kPiece, c.bytes - offset), 'x');
            return sink.write(piece.data(), piece.size());
        };
        auto answer = std::string(c.method) == "POST"
            ? client.Post("/user/feedback", provider, "application/x-www-form-urlencoded")
            : client.Put("/tillora-pics/0123456789abcdef0123456789abcdef", provider, "image/jpeg");
        // Refused, the connection may end while the client is still sending: no answer then.
        EXPECT_EQ(answer ? answer->status : 413, c.status) << httplib::to_string(answer.error());
    }
}

TEST_F(DemoRequestLimitsTest, ACompressedBodyIsRefusedUnopened)
{
    // A few bytes of gzip that would unpack to far more.
    const std::string gzip("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\x4b\x4c\x44\x05\x00\x00\x00", 17);
    auto answer =
        client.Post("/user/feedback", {{"Content-Encoding", "gzip"}}, gzip, "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 415);
    payload("/entrance"); // the service still answers
}

TEST_F(DemoRequestLimitsTest, AHeaderSectionBeyondItsLimitsIsNotServed)
{
    struct Case {
        const char* what;
        httplib::Headers headers;
        bool served;
    };
    httplib::Headers many;
    for (int i = 0; i < 200; ++i)
        many.emplace("X-Filler-" + std::to_string(i), "1");
    httplib::Headers few;
    for (int i = 0; i < 40; ++i)
        few.emplace("X-Filler-" + std::to_string(i), "1");
    const Case cases[] = {
        {"40 headers", few, true},
        {"200 headers", many, false},
        {"a 4 KB header", {{"X-Filler", std::string(4 * 1024, 'x')}}, true},
        {"a 64 KB header", {{"X-Filler", std::string(64 * 1024, 'x')}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto answer = client.Post("/entrance", c.headers, "", "application/x-www-form-urlencoded");
        // Refused with 400, or the connection ended while the client was still sending.
        EXPECT_EQ(answer && answer->status == 200, c.served);
    }
}

} // namespace
