/*
 * Sends GETs and form POSTs and settles each one exactly once on the main run loop. send adds the
 * client's headers, its body bound and the cookie store's cookies to a Transfer, then starts it on
 * the main loop's transfers or, when progress is wanted, on a worker thread. A shared Pending lets
 * the answer, the time-out and the cancel race; only the first to call finish acts. On the
 * transfers' thread the answer's Set-Cookie headers go to the store, and evaluate turns the result
 * into a response or an error, delivered on the main loop. A body gate can pause a GET; while it
 * is held, its time-out stops, then restarts with the time left.
 */
#include "kit/net/HttpClient.h"

#include "kit/foundation/AsciiCase.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/InFlight.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/URL.h"
#include "kit/net/CookieStore.h"
#include "kit/net/FormEncoding.h"
#include "kit/net/LoopTransfers.h"
#include "kit/net/TransferWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <memory>

namespace kit {
namespace {

// Requests with progress reports keep a thread of their own; the rest run on the main loop, where
// their answers are wanted, so they need no hop.
Transfers& transfersFor(bool withProgress)
{
    // A function-local static: made on the first request with progress, then shared by every such
    // request of every client.
    if (withProgress) {
        static TransferWorker worker;
        return worker;
    }
    return LoopTransfers::shared();
}

// The phone platform's wording for a status, as its "Request failed" texts show it.
std::string statusText(long status)
{
    // A plain array: nothing to destroy at exit while a transfer thread may still ask.
    static constexpr std::pair<long, const char*> texts[] = {
        {300, "multiple choices"},
        {301, "moved permanently"},
        {302, "found"},
        {303, "see other"},
        {304, "not modified"},
        {305, "needs proxy"},
        {307, "redirected"},
        {400, "bad request"},
        {401, "unauthorized"},
        {402, "payment required"},
        {403, "forbidden"},
        {404, "not found"},
        {405, "method not allowed"},
        {406, "unacceptable"},
        {407, "proxy authentication required"},
        {408, "request timed out"},
        {409, "conflict"},
        {410, "no longer exists"},
        {411, "length required"},
        {412, "precondition failed"},
        {413, "request too large"},
        {414, "requested URL too long"},
        {415, "unsupported media type"},
        {416, "requested range not satisfiable"},
        {417, "expectation failed"},
        {500, "internal server error"},
        {501, "unimplemented"},
        {502, "bad gateway"},
        {503, "service unavailable"},
        {504, "gateway timed out"},
        {505, "unsupported version"},
    };
    // Exact codes come first, then ranges: 308 is not listed and reads "redirected", 418 reads
    // "client error"; anything below 100 or from 500 up reads "server error".
    for (const auto& [code, text] : texts)
        if (code == status)
            return text;
    if (status >= 100 && status < 200)
        return "informational";
    if (status >= 200 && status < 300)
        return "success";
    if (status >= 300 && status < 400)
        return "redirected";
    if (status >= 400 && status < 500)
        return "client error";
    return "server error";
}

Error timeoutError()
{
    return Error{kURLErrorDomain, -1001, "请求超时"};
}

Error transportError(int curlCode, const std::string& curlMessage)
{
    // Any curl code not listed keeps curl's own message under code -1.
    switch (curlCode) {
    case CURLE_OPERATION_TIMEDOUT:
        return timeoutError();
    case CURLE_COULDNT_CONNECT:
        return Error{kURLErrorDomain, -1004, "未能连接到服务器"};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Error{kURLErrorDomain, -1003, "未能找到使用指定主机名的服务器"};
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return Error{kURLErrorDomain, -1005, "网络连接已中断"};
    case CURLE_FILESIZE_EXCEEDED:
        return bodyTooLongError();
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return Error{kURLErrorDomain, -1000, "无效的网址"};
    default:
        return Error{kURLErrorDomain, -1, curlMessage};
    }
}

std::string mediaType(std::string_view contentType)
{
    // " Application/JSON ; charset=utf-8" is cut at ";", trimmed and lowercased to
    // "application/json"; an empty or all-blank type gives "".
    std::string_view type = contentType.substr(0, contentType.find(';'));
    size_t begin = type.find_first_not_of(" \t");
    size_t end = type.find_last_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return asciiLowercase(type.substr(begin, end - begin + 1));
}

bool isBlank(std::string_view body)
{
    // True for an empty body too; such a body is never parsed, so json stays unset.
    return body.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

struct Outcome {
    HttpResponse response;
    std::optional<Error> error;
};

// Runs on the transfers' thread.
Outcome evaluate(TransferResult result, const std::set<std::string>& acceptable, bool parseJson)
{
    Outcome outcome;
    // A transport failure answers an empty response (status 0); the result's headers and body are
    // dropped.
    if (result.curlCode != CURLE_OK) {
        outcome.error = transportError(result.curlCode, result.curlMessage);
        return outcome;
    }
    outcome.response.status = result.status;
    outcome.response.headers = std::move(result.headers);
    outcome.response.body = std::move(result.body);
    const HttpResponse& response = outcome.response;

    std::string contentType = mediaType(response.header("Content-Type"));
    // Only an answer with neither a body nor a content type escapes the check: an empty body under a
    // wrong type is refused for its type before anyone looks at the body.
    const bool nothing = response.body.empty() && contentType.empty();
    // With {"application/json"} accepted, an empty body sent as "text/html" still fails with
    // -1016.
    if (!nothing && !acceptable.empty() && !acceptable.contains(contentType))
        outcome.error =
            Error{kHttpErrorDomain, -1016, format("Request failed: unacceptable content-type: %@", {contentType})};
    // A bad status outranks a bad content type.
    if (response.status < 200 || response.status > 299)
        outcome.error = Error{kHttpErrorDomain, -1011,
            format("Request failed: %@ (%lu)",
                {statusText(response.status), static_cast<std::uint64_t>(response.status)})};
    // GETs (parseJson false), any earlier error and blank bodies return unparsed.
    if (outcome.error || !parseJson || isBlank(response.body))
        return outcome;

    // Exceptions are off, so a malformed body comes back as a discarded value instead of throwing.
    Value parsed = Value::parse(response.body, nullptr, false);
    if (parsed.is_discarded())
        outcome.error =
            Error{kJsonErrorDomain, 3840, "The data couldn't be read because it isn't in the correct format."};
    else
        outcome.response.json = std::move(parsed);
    return outcome;
}

// One request's state: whichever of answer, time-out and cancel comes first wins.
struct Pending : std::enable_shared_from_this<Pending> {
    HttpClient::Completion completion;
    HttpClient::Progress progress;
    RunLoop::TimerId timer = 0;
    // The Transfers that runs this request, used again to cancel or resume it.
    Transfers* road = nullptr;
    // Atomic: send stores the started id, while a gate's resume may read it from any thread.
    std::atomic<Transfers::Id> transfer{0};
    std::atomic<bool> done = false;
    std::atomic<bool> resumeWhenStarted = false; // a resume before start answered the transfer's id
    InFlight inFlight;
    // Time spent held by the body gate is the app's own waiting, not the network's: the time-out
    // counts only the time the transfer may run. Set where the request is sent, then on the main loop
    // only, but for `resumes`.
    double timeLeft = 0, runningSince = 0;
    // Touched on the main loop only: true while the gate holds the body and the timer is stopped.
    bool held = false;
    // Counts resume calls from any thread, so heldBack can tell a hold that a later resume already
    // overtook.
    std::atomic<std::uint64_t> resumes = 0;

    void startTimer(double seconds)
    {
        RunLoop& main = RunLoop::main();
        timeLeft = seconds;
        runningSince = main.now();
        // The timer keeps the Pending alive until it fires or is cancelled; firing after another
        // winner does nothing.
        timer = main.schedule(seconds, [self = shared_from_this()] {
            if (!self->finish())
                return;
            // Stops the transfer so no answer comes after the time-out error.
            self->road->cancel(self->transfer.load());
            if (self->completion)
                self->completion(HttpResponse{}, timeoutError());
        });
    }

    // After the gate held the body back, when no resume has come since `seenResumes` was read.
    void heldBack(std::uint64_t seenResumes)
    {
        // The gate answers on the transfer's thread; the hold is booked on the main loop and
        // skipped once done, already held or resumed since.
        RunLoop::main().post([self = shared_from_this(), seenResumes] {
            if (self->done || self->held || self->resumes.load() != seenResumes)
                return;
            self->held = true;
            RunLoop::main().cancel(self->timer);
            // With a 60-second time-out held after 20 seconds, 40 remain; resume restarts the
            // timer with those 40.
            self->timeLeft -= RunLoop::main().now() - self->runningSince;
        });
    }

    void resume()
    {
        // Counted before anything else, so a heldBack still queued for an earlier gate answer sees
        // the change and drops its hold.
        ++resumes;
        RunLoop::main().post([self = shared_from_this()] {
            if (self->done || !self->held)
                return;
            self->held = false;
            self->startTimer(self->timeLeft);
        });
        // Before start has stored the id, the flag is left for send; the check after setting it
        // covers an id stored in between, and the exchange on both sides lets only one of them
        // resume.
        if (Transfers::Id id = transfer.load()) {
            road->resume(id);
            return;
        }
        resumeWhenStarted = true;
        if (Transfers::Id id = transfer.load(); id && resumeWhenStarted.exchange(false))
            road->resume(id);
    }

    // Only the winner ends the in-flight mark, so it ends once.
    bool finish()
    {
        // The exchange lets exactly one of answer, time-out and cancel go on.
        if (done.exchange(true))
            return false;
        inFlight.end();
        return true;
    }
};

} // namespace

Error bodyTooLongError()
{
    return Error{kURLErrorDomain, kURLErrorDataLengthExceedsMaximum, "资源超过了允许的最大大小"};
}

// First case-insensitive match; an absent header and an empty one both give "".
std::string HttpResponse::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (asciiLowercase(key) == asciiLowercase(name))
            return value;
    }
    return {};
}

HttpClient::HttpClient() = default;

void HttpClient::setAcceptableContentTypes(std::set<std::string> types)
{
    // Stored lowercased to compare with mediaType's lowercased type.
    acceptableContentTypes_.clear();
    for (const auto& type : types)
        acceptableContentTypes_.insert(asciiLowercase(type));
}

void HttpClient::setHeader(const std::string& name, const std::string& value)
{
    // A header already set under any spelling keeps its spelling and place; only the value
    // changes.
    auto same = std::find_if(headers_.begin(), headers_.end(),
        [&](const auto& h) { return asciiLowercase(h.first) == asciiLowercase(name); });
    if (same != headers_.end())
        same->second = value;
    else
        headers_.emplace_back(name, value);
}

Cancellable HttpClient::post(const std::string& url, const Value& parameters, Completion completion) const
{
    // The parameters are encoded on the calling thread.
    return post(url, FormBody::encode(parameters), std::move(completion));
}

Cancellable HttpClient::post(const std::string& url, FormBody form, Completion completion) const
{
    Transfer transfer;
    transfer.method = "POST";
    transfer.url = url;
    transfer.body = form.text();
    transfer.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
    // POSTs parse their answer as JSON and report no progress.
    return send(std::move(transfer), true, std::move(completion), {});
}

Cancellable HttpClient::get(const std::string& url, Completion completion, Progress progress, BodyGate gate) const
{
    Transfer transfer;
    transfer.method = "GET";
    transfer.url = url;
    return send(std::move(transfer), false, std::move(completion), std::move(progress), std::move(gate));
}

Cancellable HttpClient::send(
    Transfer transfer, bool parseJson, Completion completion, Progress progress, BodyGate gate) const
{
    // The client's headers go before the request's own, so a POST's Content-Type follows them.
    transfer.headers.insert(transfer.headers.begin(), headers_.begin(), headers_.end());
    transfer.maxBodyBytes = maximumBodyBytes_;
    // An address that does not parse sends no cookies and takes none, but is still handed to the
    // transfer.
    std::optional<URL> address = URL::parse(transfer.url);
    if (address) {
        std::string cookies = CookieStore::shared().cookieHeaderFor(*address);
        if (!cookies.empty())
            transfer.headers.emplace_back("Cookie", cookies);
    }

    auto pending = std::make_shared<Pending>();
    pending->completion = std::move(completion);
    pending->progress = std::move(progress);
    // The thread is chosen only by whether a progress callback was given.
    pending->road = &transfersFor(bool(pending->progress));
    // Started before the transfer, so the time-out counts from the send.
    pending->startTimer(timeout_);
    if (pending->progress) {
        // Reports hop to the main loop; the done check there drops any that arrive after
        // completion, time-out or cancel.
        transfer.downloadProgress = [pending](std::int64_t received, std::int64_t expected) {
            RunLoop::main().post([pending, received, expected] {
                if (!pending->done)
                    pending->progress(received, expected);
            });
        };
    }
    if (gate) {
        transfer.mayTake = [pending, gate = std::move(gate),
                               resume = std::function<void()>([weak = std::weak_ptr(pending)] {
                                   if (auto alive = weak.lock())
                                       alive->resume();
                               })](std::string_view body, std::size_t piece, std::int64_t expected) {
            // Read before asking the gate, so a resume called during or right after the gate call
            // cancels the hold.
            const std::uint64_t seenResumes = pending->resumes.load();
            if (gate(body, piece, expected, resume))
                return true;
            pending->heldBack(seenResumes);
            return false;
        };
    }

    // Copied so the completion does not reach back into the client.
    auto acceptable = acceptableContentTypes_;
    pending->transfer =
        pending->road->start(std::move(transfer), [pending, acceptable, address, parseJson](TransferResult result) {
            // Each Set-Cookie header is taken on the transfers' thread, before the answer is
            // judged, even when the answer then fails.
            if (address) {
                for (const auto& [name, value] : result.headers) {
                    if (asciiLowercase(name) == "set-cookie")
                        CookieStore::shared().takeSetCookie(value, *address);
                }
            }
            // Shared so the deliver lambda stays copyable for posting while the response is still
            // moved out once.
            auto outcome = std::make_shared<Outcome>(evaluate(std::move(result), acceptable, parseJson));
            auto deliver = [pending, outcome] {
                if (!pending->finish())
                    return;
                RunLoop::main().cancel(pending->timer);
                if (pending->completion)
                    pending->completion(std::move(outcome->response), outcome->error);
            };
            // Main-loop transfers already run here and deliver at once; the worker's answers are
            // posted.
            if (RunLoop::main().isCurrentThread())
                deliver();
            else
                RunLoop::main().post(std::move(deliver));
        });
    // Resumes asked for before start answered the id are applied now.
    if (pending->resumeWhenStarted.exchange(false))
        pending->road->resume(pending->transfer.load());
    // Cancelling after another winner does nothing; otherwise it stops the timer and the transfer,
    // and the completion never runs.
    return Cancellable(pending, bindWeak(pending, [](Pending& cancelled) {
        if (!cancelled.finish())
            return;
        RunLoop::main().cancel(cancelled.timer);
        cancelled.road->cancel(cancelled.transfer.load());
    }));
}

std::string acceptLanguageHeader(const std::vector<std::string>& languages)
{
    std::string header;
    for (size_t i = 0; i < languages.size(); ++i) {
        // Quality drops 0.1 per language, and the loop stops after the entry at 0.5, so at most
        // six: 1, 0.9, 0.8, 0.7, 0.6, 0.5; the 1e-9 absorbs the subtraction's rounding.
        double quality = 1.0 - 0.1 * static_cast<double>(i);
        if (!header.empty())
            header += ", ";
        header += format("%@;q=%@", {languages[i], quality});
        if (quality <= 0.5 + 1e-9)
            break;
    }
    return header;
}

std::string userAgentHeader(const std::string& executable, const std::string& build, const std::string& model,
    const std::string& systemVersion, double scale)
{
    // The scale is written with two decimals: 2 gives "Scale/2.00".
    return format("%@/%@ (%@; iOS %@; Scale/%0.2f)", {executable, build, model, systemVersion, scale});
}

} // namespace kit
