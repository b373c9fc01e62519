#include "tools/demo-service/DemoService.h"

#include "tools/demo-service/GuardedServer.h"
#include "tools/demo-service/Inbox.h"
#include "tools/demo-service/LogField.h"
#include "tools/demo-service/Objects.h"
#include "tools/demo-service/Pictures.h"
#include "tools/demo-service/Store.h"
#include "tools/demo-service/WebPages.h"

#include "kit/foundation/Log.h"

#include <httplib.h>

#include <stdexcept>

#include <sys/socket.h>

namespace demo {
namespace {

std::string tokenCookie(const httplib::Request& req)
{
    std::string header = req.get_header_value("Cookie");
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = std::min(header.find(';', start), header.size());
        std::string pair = header.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        if (pair.starts_with("token="))
            return pair.substr(6);
        start = end + 1;
    }
    return {};
}

// A request from a page of another site: a form posted inside the web view carries the user's
// cookie too. The app's own requests name no page. `own` is the service's configured origin: the
// request's Host is the sender's to choose.
bool fromAnotherSite(const httplib::Request& req, const std::string& own)
{
    if (req.has_header("Origin"))
        return req.get_header_value("Origin") != own;
    if (req.has_header("Referer")) {
        const std::string page = req.get_header_value("Referer");
        return page != own && !page.starts_with(own + "/");
    }
    return false;
}

// The body through the handler's reader, or none past the largest body (or when it broke off).
std::optional<std::string> cappedBody(const httplib::ContentReader& read)
{
    std::string body;
    const bool whole = read([&](const char* data, std::size_t length) {
        if (body.size() + length > kLargestBody)
            return false;
        body.append(data, length);
        return true;
    });
    return whole ? std::optional(std::move(body)) : std::nullopt;
}

// The envelope and its payload. Texts the app sent come back as they were; invalid UTF-8 in them is
// replaced rather than failing the whole answer.
std::string envelope(const Reply& reply)
{
    kit::Value answer = reply.payload;
    answer["errNo"] = reply.errNo;
    answer["errmsg"] = reply.errmsg;
    return answer.dump(-1, ' ', false, kit::Value::error_handler_t::replace);
}

} // namespace

DemoService::DemoService(DemoOptions options) : server_(std::make_unique<GuardedServer>())
{
    Seed seed = loadSeed(options.seedFile.empty() ? seedInSources() : options.seedFile, serviceTime());

    // SO_REUSEADDR alone: a restart takes the port at once, while a second service on a port in use
    // fails instead of sharing its connections (the library's default adds SO_REUSEPORT).
    server_->set_socket_options([](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->set_read_timeout(options.readTimeoutSeconds);
    port_ = options.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                              : (server_->bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port_ <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port) +
            ": the port is in use (another demo service?) or not allowed");

    pictures_ = std::make_unique<Pictures>(seed.pictureLabels);
    objects_ = std::make_unique<Objects>(seed.objectKeyId, seed.objectKeySecret);
    pages_ = std::make_unique<WebPages>(seed.activities, baseURL());
    inbox_ = std::make_unique<Inbox>(seed);
    store_ = std::make_unique<Store>(std::move(seed),
        StoreOptions{baseURL(), options.bucket, options.signedIn, options.smsCode, options.lightPasswordHashing,
            options.whileCheckingPassword});
    route();
}

DemoService::~DemoService()
{
    server_->stop();
    if (thread_.joinable())
        thread_.join();
}

std::string DemoService::baseURL() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::optional<std::string> DemoService::lastSmsCode(const std::string& phone) const
{
    return store_->lastSmsCode(phone);
}

void DemoService::start()
{
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::yield();
}

void DemoService::run()
{
    server_->listen_after_bind();
}

Reply answerForm(Store& store, Inbox& inbox, const std::string& path, const Call& call)
{
    try {
        auto messages = inbox.answer(path, call, store.viewerOf(call.token));
        return messages ? std::move(*messages) : store.answer(path, call);
    } catch (const kit::Value::exception&) {
        // The error's text may quote the field, so only the path is logged.
        kit::log::warn(logField(path) + ": a field of the wrong kind");
    } catch (const std::logic_error&) {
        kit::log::warn(logField(path) + ": a field out of range");
    }
    return badRequest();
}

void DemoService::route()
{
    server_->set_payload_max_length(kLargestBody);
    // One request per connection: stopping then never waits out a client's idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    // The library would unpack a compressed body whole, whatever it grows to; the app sends none. A
    // chunked body is read only by the two handlers below, which count it.
    server_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        const bool chunkedElsewhere =
            req.has_header("Transfer-Encoding") && req.method != "POST" && req.method != "PUT";
        if (!req.has_header("Content-Encoding") && !chunkedElsewhere)
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = req.has_header("Content-Encoding") ? 415 : 411;
        return httplib::Server::HandlerResponse::Handled;
    });

    server_->Post(
        ".*", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
            if (fromAnotherSite(req, baseURL())) {
                res.set_content(envelope(notAllowed()), "text/html; charset=utf-8");
                return;
            }
            // The form is read here: the server library refuses forms over 8 KB, and an address book's
            // numbers are more.
            auto body = cappedBody(read);
            if (!body) {
                res.status = 413;
                return;
            }
            httplib::Params form;
            httplib::detail::parse_query_text(*body, form);
            Call call;
            for (const auto& [name, value] : req.params)
                call.params[name] = value;
            for (const auto& [name, value] : form)
                call.params[name] = value;
            call.token = tokenCookie(req);
            call.client = req.remote_addr;
            Reply reply = answerForm(*store_, *inbox_, req.path, call);
            if (!reply.cookieToken.empty())
                res.set_header("Set-Cookie", "token=" + reply.cookieToken + "; Path=/; HttpOnly; SameSite=Lax");
            res.set_content(envelope(reply), "text/html; charset=utf-8");
        });

    server_->Get("/img/([^/]+)\\.jpg", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto bytes = pictures_->jpeg(req.matches[1]))
            res.set_content(*bytes, "image/jpeg");
        else
            res.status = 404;
    });

    // Before the stored objects, which would take any two-part path.
    server_->Get("/(h5/.+|market)", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto html = pages_->page(req.path, req.get_param_value("id")))
            res.set_content(*html, "text/html; charset=utf-8");
        else
            res.status = 404;
    });

    server_->Put("/([^/]+)/(.+)",
        [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
            auto body = cappedBody(read);
            if (!body) {
                res.status = 413;
                return;
            }
            const SignedPut request{req.get_header_value("Date"), req.get_header_value("Content-Type"),
                req.get_header_value("Content-MD5"), req.get_header_value("Authorization")};
            switch (objects_->put(
                req.matches[1], req.matches[2], std::move(*body), request, req.remote_addr, serviceTime())) {
            case PutOutcome::Stored:
                res.status = 200;
                break;
            case PutOutcome::Unsigned:
                res.status = 403;
                break;
            case PutOutcome::TooMany:
                res.status = 429;
                break;
            }
        });

    server_->Get("/([^/]+)/(.+)", [this](const httplib::Request& req, httplib::Response& res) {
        if (auto bytes = objects_->get(req.matches[1], req.matches[2]))
            res.set_content(*bytes, contentTypeOf(*bytes));
        else
            res.status = 404;
    });
}

} // namespace demo
