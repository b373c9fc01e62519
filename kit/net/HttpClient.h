#pragma once
// Form POSTs to a JSON service and plain GETs of files (pictures): the main run loop drives the
// transfers (a shared worker thread those with progress reports), every completion and progress
// report runs on the main run loop, whichever thread sent the request. Each request answers a token: cancelling or
// dropping it drops the request, and neither its progress nor its completion runs afterwards (from any thread; harmless
// once it has completed).
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/net/FormEncoding.h"
#include "kit/net/Transfer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kit {

// Transport failures (codes as the phone platform's URL loading gives them).
inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
// The client's own refusals: a status outside 200-299, an unacceptable content type.
inline constexpr const char* kHttpErrorDomain = "kit.http";
// A body that is not valid JSON.
inline constexpr const char* kJsonErrorDomain = "kit.json";
// An answer longer than its client takes (kURLErrorDomain).
inline constexpr std::int64_t kURLErrorDataLengthExceedsMaximum = -1103;
// Far above any answer of a JSON service, yet a bound on what one answer may make the app hold.
inline constexpr std::int64_t kDefaultMaximumBodyBytes = 16 * 1024 * 1024;
// What a client answers when a body runs past its bound (kURLErrorDataLengthExceedsMaximum).
Error bodyTooLongError();

struct HttpResponse {
    long status = 0;
    HeaderList headers;
    std::string body;
    // The parsed body; none for an empty (or blank) body.
    std::optional<Value> json;

    std::string header(std::string_view name) const;
};

class HttpClient {
public:
    // The response comes by value so the receiver can take the parsed body without copying it.
    using Completion = std::function<void(HttpResponse, const std::optional<Error>&)>;
    // Body bytes received so far and expected in all (-1 while the length is unknown).
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
    // Asked on the transfer's thread before each piece of the body is taken: the body so far, the
    // piece's size and the length announced (-1 while unknown). Answering false pauses the download,
    // the piece untaken, until the resume it was handed is called (from any thread).
    using BodyGate = std::function<bool(
        std::string_view body, std::size_t piece, std::int64_t expected, const std::function<void()>& resume)>;

    HttpClient();

    // Seconds on the main run loop's clock (so a manual clock drives it); 60 by default.
    void setTimeout(double seconds) { timeout_ = seconds; }
    // Media types without parameters, compared case-insensitively; empty accepts any.
    void setAcceptableContentTypes(std::set<std::string> types);
    // The longest answer body taken; a longer one fails with kURLErrorDataLengthExceedsMaximum
    // and is not read further. kDefaultMaximumBodyBytes unless set.
    void setMaximumBodyBytes(std::int64_t bytes) { maximumBodyBytes_ = bytes; }
    // Sent with every request of this client, replacing a header of the same name.
    void setHeader(const std::string& name, const std::string& value);

    // POSTs the parameters form-encoded with the store's cookies for the address; takes the
    // answer's cookies; completes once on the main loop.
    [[nodiscard]] Cancellable post(const std::string& url, const Value& parameters, Completion completion) const;
    [[nodiscard]] Cancellable post(const std::string& url, FormBody form, Completion completion) const;
    // GETs the address with the store's cookies; the body is handed over as it came, never parsed.
    [[nodiscard]] Cancellable get(
        const std::string& url, Completion completion, Progress progress = {}, BodyGate gate = {}) const;

private:
    Cancellable send(
        Transfer transfer, bool parseJson, Completion completion, Progress progress, BodyGate gate = {}) const;

    double timeout_ = 60;
    std::int64_t maximumBodyBytes_ = kDefaultMaximumBodyBytes;
    std::set<std::string> acceptableContentTypes_;
    HeaderList headers_;
};

// "zh-Hans-CN;q=1, en;q=0.9": the preferred languages with falling quality, down to 0.5.
std::string acceptLanguageHeader(const std::vector<std::string>& languages);
// "Tillora/1 (iPhone; iOS 9.3; Scale/2.00)".
std::string userAgentHeader(const std::string& executable, const std::string& build, const std::string& model,
    const std::string& systemVersion, double scale);

} // namespace kit
