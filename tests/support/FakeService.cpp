#include "tests/support/FakeService.h"

#include "kit/foundation/PercentEscape.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace tillora::test {
namespace {

bool sameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string formDecode(std::string_view text)
{
    std::string plusAsSpace(text);
    std::replace(plusAsSpace.begin(), plusAsSpace.end(), '+', ' ');
    return kit::percentUnescape(plusAsSpace);
}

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

std::string FakeRequest::header(const std::string& name) const
{
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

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
    server_->Put("/([^/]+)/(.+)", [this](const httplib::Request& req, httplib::Response& res) {
        record(describe(req));
        std::lock_guard lock(mutex_);
        res.status = putStatus_;
        if (putStatus_ >= 200 && putStatus_ < 300)
            objects_[std::string(req.matches[1]) + "/" + std::string(req.matches[2])] = req.body;
    });

    // One request per connection, so stopping never waits out an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("the fake service could not bind a port on 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::yield();
}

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

void FakeService::answer(const std::string& path, FakeAnswer answer)
{
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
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

std::vector<FakeRequest> FakeService::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

std::optional<FakeRequest> FakeService::lastRequest(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    for (auto it = requests_.rbegin(); it != requests_.rend(); ++it) {
        if (it->path == path)
            return *it;
    }
    return std::nullopt;
}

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
    record(describe(req));
    if (answer.mode == FakeAnswer::Mode::NeverAnswer) {
        waitUnlessStopping(3600);
        res.status = 503;
        return;
    }
    if (answer.delaySeconds > 0 && !waitUnlessStopping(answer.delaySeconds))
        return;
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers)
        res.set_header(name, value);
    if (answer.mode == FakeAnswer::Mode::CutOff) {
        auto body = std::make_shared<std::string>(answer.body);
        res.set_content_provider(body->size(), answer.contentType, [body](size_t, size_t, httplib::DataSink& sink) {
            sink.write(body->data(), body->size() / 2);
            return false;
        });
        return;
    }
    if (answer.mode == FakeAnswer::Mode::Chunked) {
        auto body = std::make_shared<std::string>(answer.body);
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

// Answers false when the service began stopping before the time was up.
bool FakeService::waitUnlessStopping(double seconds)
{
    std::unique_lock lock(mutex_);
    return !stopping_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopped_; });
}

} // namespace tillora::test
