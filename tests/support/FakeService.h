#pragma once
// The service's stand-in for tests: a real HTTP server on loopback that answers scripted bodies per
// path, records every request and keeps uploaded objects.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace tillora::test {

// How long a test waits for a real exchange before giving up: the suite's wait guard (as
// kit::testing::guardSeconds()), far beyond a busy machine's slowest exchange (never a timing) and
// far below the program's time-out, so that a hang fails on the line that waited.
extern const double kExchangeGuardSeconds;

struct FakeAnswer {
    enum class Mode {
        Normal,
        NeverAnswer, // holds the request until the service stops
        CutOff, // announces the whole body, sends half of it, then closes the connection
        Stalls, // announces the whole body, sends half of it, then sends nothing until the service stops
        Chunked, // sends the body in pieces without announcing its length
    };
    std::string body;
    int status = 200;
    std::string contentType = "text/html";
    Mode mode = Mode::Normal;
    // Extra headers, such as Set-Cookie.
    std::vector<std::pair<std::string, std::string>> headers;
};

// An answer with a body, a status and a content type; everything else as by default.
inline FakeAnswer answer(std::string body, int status = 200, std::string contentType = "text/html")
{
    FakeAnswer a;
    a.body = std::move(body);
    a.status = status;
    a.contentType = std::move(contentType);
    return a;
}

struct FakeRequest {
    std::string method;
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // The form body decoded, in order ("pics[]" may repeat); a bare key has the empty value.
    std::vector<std::pair<std::string, std::string>> form;
    std::map<std::string, std::string> cookies;

    std::string header(const std::string& name) const; // case-insensitive, "" when absent
    std::optional<std::string> field(const std::string& name) const;
};

class FakeService {
public:
    FakeService(); // listening on 127.0.0.1 at an ephemeral port when this returns
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // "http://127.0.0.1:<port>", without a trailing "/".
    std::string baseURL() const;
    int port() const { return port_; }

    // POSTs and GETs to the path get this answer (a PUT too, in place of the store's own);
    // unscripted paths answer 404.
    void answer(const std::string& path, FakeAnswer answer);
    // Shorthand: the body as "text/html" with status 200.
    void answerJSON(const std::string& path, const std::string& body);
    // PUTs to "/<bucket>/<key>" answer with this status (200 unless set).
    void setPutStatus(int status);
    // PUTs of this object key answer with this status instead.
    void setPutStatus(const std::string& key, int status);
    // From now on each PUT waits until its key is released (or the service stops).
    void holdPuts();
    void releasePut(const std::string& key);
    // From now on each request to the path (an upload's too) waits, with the answer scripted when it
    // came, until it is released (or the service stops), so a test can look at a screen while its
    // request is out. Scripting the path again ends the hold for requests still to come.
    void hold(const std::string& path);
    // Lets the earliest waiting request to the path answer; with none waiting, the next to come.
    void release(const std::string& path);
    // How many answers to the path have been written out, held ones included once released.
    std::size_t answered(const std::string& path) const;

    std::vector<FakeRequest> requests() const;
    // Those to the path, in the order they came.
    std::vector<FakeRequest> requests(const std::string& path) const;
    std::optional<FakeRequest> lastRequest(const std::string& path) const;
    std::optional<std::string> object(const std::string& bucket, const std::string& key) const;

private:
    void respond(const httplib::Request& req, httplib::Response& res);
    void record(FakeRequest request);
    bool scripted(const std::string& path) const;
    FakeAnswer scriptFor(const std::string& path) const;
    void waitUntilStopping();
    std::optional<std::size_t> holdTicket(const std::string& path);
    bool waitForRelease(const std::string& path, std::size_t ticket);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, FakeAnswer> answers_;
    std::vector<FakeRequest> requests_;
    std::map<std::string, std::string> objects_;
    int putStatus_ = 200;
    std::map<std::string, int> keyPutStatus_;
    bool holdingPuts_ = false;
    std::set<std::string> releasedPuts_;
    struct Hold {
        bool holding = false;
        std::size_t arrived = 0; // held requests so far, each waiting for its own release
        std::size_t released = 0;
    };
    std::map<std::string, Hold> holds_;
    std::map<std::string, std::size_t> answered_;
};

} // namespace tillora::test
