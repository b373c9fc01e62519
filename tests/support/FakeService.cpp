/*
 * Runs an HTTP server on a loopback port that records each request and answers from per-path
 * scripts set by tests, storing PUT bodies as bucket/key objects. Server threads and the test
 * thread share every table under one mutex, and the single condition variable stopping_ wakes both
 * release waits and shutdown waits. A held path gives each arriving request a ticket, and the
 * request waits until release has been called more times than its ticket number. Destruction sets
 * stopped_, so every hold, never-answered request and stalled body ends before the server is
 * stopped and its thread joined.
 */
#include "tests/support/FakeService.h"

#include "kit/foundation/PercentEscape.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tillora::test {

const double kExchangeGuardSeconds = TILLORA_TEST_WAIT_SECONDS;

namespace {

// Header names match regardless of case, and strings of different lengths never match; the
// unsigned char cast keeps tolower defined for bytes above 127.
bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Plus signs become spaces before percent escapes are undone, so an escaped %2B still ends up as a
// literal plus.
std::string formDecode(std::string_view text)
{
    std::string plusAsSpace(text);
    std::replace(plusAsSpace.begin(), plusAsSpace.end(), '+', ' ');
    return kit::percentUnescape(plusAsSpace);
}

// Keeps fields in order with duplicates; a piece without = gets an empty value, so "a=1&&b" gives
// a=1, an empty name with an empty value, then b with an empty value.
std::vector<std::pair<std::string, std::string>> parseForm(std::string_view body)
{
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view pair = body.substr(start, end - start);
        size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            fields.emplace_back(formDecode(pair), "");
        else
            fields.emplace_back(formDecode(pair.substr(0, equals)), formDecode(pair.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// Leading spaces are trimmed, pieces without = are dropped, a repeated name keeps its last value,
// and values are not decoded.
std::map<std::string, std::string> parseCookies(std::string_view header)
{
    std::map<std::string, std::string> cookies;
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find(';', start);
        if (end == std::string_view::npos)
            end = header.size();
        std::string_view pair = header.substr(start, end - start);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        size_t equals = pair.find('=');
        if (equals != std::string_view::npos)
            cookies[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
        start = end + 1;
    }
    return cookies;
}

// Only POST bodies are parsed as forms; a missing Cookie header reads as an empty string and
// yields no cookies.
FakeRequest describe(const httplib::Request& req)
{
    FakeRequest request;
    request.method = req.method;
    request.path = req.path;
    request.body = req.body;
    for (const auto& [name, value] : req.headers)
        request.headers.emplace_back(name, value);
    if (req.method == "POST")
        request.form = parseForm(req.body);
    request.cookies = parseCookies(request.header("Cookie"));
    return request;
}

} // namespace

// The first header whose name matches regardless of case; a missing header and an empty one both
// give an empty string.
std::string FakeRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

// Names match exactly and the first of duplicate fields wins; nullopt, unlike an empty value,
// means the field was absent.
std::optional<std::string> FakeRequest::field(const std::string& name) const
{
    for (const auto& [key, value] : form) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

FakeService::FakeService() : server_(std::make_unique<httplib::Server>())
{
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) { respond(req, res); });
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { respond(req, res); });
    // A scripted PUT path is answered like GET or POST; otherwise the request is recorded, may
    // wait on a path hold, then waits while holdPuts is on until its key is released.
    server_->Put("/([^/]+)/(.+)", [this](const httplib::Request& req, httplib::Response& res) {
        if (scripted(req.path))
            return respond(req, res);
        const auto ticket = holdTicket(req.path);
        record(describe(req));
        if (ticket && !waitForRelease(req.path, *ticket))
            return;
        // The key pattern allows slashes, so a PUT to /photos/a/b.jpg stores under bucket photos
        // and key a/b.jpg.
        const std::string key(req.matches[2]);
        std::unique_lock lock(mutex_);
        // Shutdown frees any waiter, and such a PUT still goes on to set its status and store its
        // body.
        stopping_.wait(lock, [&] { return !holdingPuts_ || releasedPuts_.count(key) || stopped_; });
        const auto keyed = keyPutStatus_.find(key);
        // A per-key status overrides the general one; only a 2xx status stores the body, so a 500
        // leaves any earlier object for that key in place.
        const int status = keyed == keyPutStatus_.end() ? putStatus_ : keyed->second;
        res.status = status;
        if (status >= 200 && status < 300)
            objects_[std::string(req.matches[1]) + "/" + key] = req.body;
    });

    // Called once an answer has been written out.
    server_->set_logger([this](const httplib::Request& req, const httplib::Response&) {
        std::lock_guard lock(mutex_);
        // Counted after the reply is written, so this count can trail requests(path), which grows
        // as soon as the request is recorded.
        ++answered_[req.path];
    });

    // One request per connection, so stopping never waits out an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    // The system picks the port; zero or less means binding failed.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("the fake service could not bind a port on 127.0.0.1");
    // Listening runs on its own thread, and the constructor spins until the server reports
    // running, so requests can be sent as soon as construction returns.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::yield();
}

// stopped_ is set and waiters woken before the server is stopped, so handlers blocked in holds,
// PUT waits or stalled bodies can return and the join can finish.
FakeService::~FakeService()
{
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    thread_.join();
}

std::string FakeService::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

// Scripting a path also ends its hold for requests arriving later, while requests that already
// have tickets still wait for release.
void FakeService::answer(const std::string& path, FakeAnswer answer)
{
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
    if (auto held = holds_.find(path); held != holds_.end())
        held->second.holding = false;
}

void FakeService::answerJSON(const std::string& path, const std::string& body)
{
    FakeAnswer answer;
    answer.body = body;
    this->answer(path, std::move(answer));
}

void FakeService::setPutStatus(int status)
{
    std::lock_guard lock(mutex_);
    putStatus_ = status;
}

void FakeService::setPutStatus(const std::string& key, int status)
{
    std::lock_guard lock(mutex_);
    keyPutStatus_[key] = status;
}

void FakeService::holdPuts()
{
    std::lock_guard lock(mutex_);
    holdingPuts_ = true;
}

// A set, so releasing a key twice, or before its PUT arrives, has the same effect as once, and the
// key passes every later held PUT.
void FakeService::releasePut(const std::string& key)
{
    {
        std::lock_guard lock(mutex_);
        releasedPuts_.insert(key);
    }
    stopping_.notify_all();
}

void FakeService::hold(const std::string& path)
{
    std::lock_guard lock(mutex_);
    holds_[path].holding = true;
}

// The nth release frees the request with ticket n−1, and releases given before any arrivals let
// the first requests pass without waiting.
void FakeService::release(const std::string& path)
{
    {
        std::lock_guard lock(mutex_);
        ++holds_[path].released;
    }
    stopping_.notify_all();
}

std::size_t FakeService::answered(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto it = answered_.find(path);
    return it == answered_.end() ? 0 : it->second;
}

std::vector<FakeRequest> FakeService::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

// Filters a copy taken under the lock, so the mutex is not held while matching paths.
std::vector<FakeRequest> FakeService::requests(const std::string& path) const
{
    std::vector<FakeRequest> found;
    for (auto& request : requests())
        if (request.path == path)
            found.push_back(request);
    return found;
}

// Searches from the newest, so repeated requests to a path yield the latest one.
std::optional<FakeRequest> FakeService::lastRequest(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return std::nullopt;
}

// Bucket and key are joined with a slash as the PUT handler does, so bucket "a/b" with key "c" and
// bucket "a" with key "b/c" name the same object.
std::optional<std::string> FakeService::object(const std::string& bucket, const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto it = objects_.find(bucket + "/" + key);
    if (it == objects_.end())
        return std::nullopt;
    return it->second;
}

void FakeService::respond(const httplib::Request& req, httplib::Response& res)
{
    // The script is read before the request shows as received: a test that rescripts once it sees
    // the request never changes that request's answer.
    FakeAnswer answer = scriptFor(req.path);
    // Taken before recording, so whether a request is held is settled by the time a test can see
    // it.
    const auto ticket = holdTicket(req.path);
    record(describe(req));
    if (ticket && !waitForRelease(req.path, *ticket))
        return;
    // NeverAnswer blocks until destruction, then sets 503 so the handler thread can finish.
    if (answer.mode == FakeAnswer::Mode::NeverAnswer) {
        waitUntilStopping();
        res.status = 503;
        return;
    }
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(name, value);
    // The full length is promised but only the first half is written, 10 bytes of a 20-byte body;
    // returning false then ends the provider, and Stalls first blocks until shutdown.
    if (answer.mode == FakeAnswer::Mode::CutOff || answer.mode == FakeAnswer::Mode::Stalls) {
        auto body = std::make_shared<std::string>(answer.body);
        const bool stalls = answer.mode == FakeAnswer::Mode::Stalls;
        res.set_content_provider(
            body->size(), answer.contentType, [this, body, stalls](size_t, size_t, httplib::DataSink& sink) {
                sink.write(body->data(), body->size() / 2);
                if (stalls)
                    waitUntilStopping();
                return false;
            });
        return;
    }
    if (answer.mode == FakeAnswer::Mode::Chunked) {
        auto body = std::make_shared<std::string>(answer.body);
        // Pieces are at most 4096 bytes, so 10000 bytes go as 4096, 4096 and 1808 with done()
        // after the last; an empty body calls done() at once.
        res.set_chunked_content_provider(answer.contentType, [body](size_t offset, httplib::DataSink& sink) {
            size_t piece = std::min<size_t>(4096, body->size() - offset);
            if (piece > 0)
                sink.write(body->data() + offset, piece);
            if (offset + piece == body->size())
                sink.done();
            return true;
        });
        return;
    }
    res.set_content(answer.body, answer.contentType);
}

void FakeService::record(FakeRequest request)
{
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
}

bool FakeService::scripted(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    return answers_.count(path) != 0;
}

// Returns a copy under the lock; an unscripted path answers 404 with the body "no such path", and
// its other fields keep FakeAnswer's defaults.
FakeAnswer FakeService::scriptFor(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto it = answers_.find(path);
    if (it != answers_.end())
        return it->second;
    FakeAnswer missing;
    missing.status = 404;
    missing.body = "no such path";
    return missing;
}

// The request's place among the path's held requests, or nothing when the path is not held.
std::optional<std::size_t> FakeService::holdTicket(const std::string& path)
{
    std::lock_guard lock(mutex_);
    auto held = holds_.find(path);
    if (held == holds_.end() || !held->second.holding)
        return std::nullopt;
    // Post-increment hands out 0, 1, 2 to successive arrivals on the held path.
    return held->second.arrived++;
}

// Answers false when the service began stopping before the request was released.
bool FakeService::waitForRelease(const std::string& path, std::size_t ticket)
{
    std::unique_lock lock(mutex_);
    stopping_.wait(lock, [&] { return holds_[path].released > ticket || stopped_; });
    // After shutdown this returns false even if the request was also released.
    return !stopped_;
}

void FakeService::waitUntilStopping()
{
    std::unique_lock lock(mutex_);
    // Used by never-answered requests and stalled bodies; only destruction ends this wait.
    stopping_.wait(lock, [this] { return stopped_; });
}

} // namespace tillora::test
