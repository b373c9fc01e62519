#pragma once
// The object-storage service's client: signed PUTs of whole objects, path-style
// ("<endpoint>/<bucket>/<key>"), completing on the client's own worker thread.
#include "kit/foundation/Error.h"
#include "kit/net/TransferWorker.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

inline constexpr const char* kObjectStorageErrorDomain = "kit.oss";

class ObjectStorageClient {
public:
    using Completion = std::function<void(const std::optional<Error>&)>;
    using Progress = std::function<void(std::uint64_t sent, std::uint64_t total)>;

    // The endpoint is a plain address such as "http://oss.example.com" (no trailing "/").
    ObjectStorageClient(std::string endpoint, std::string accessKeyId, std::string accessKeySecret);

    // Completion (and progress) run on this client's worker thread, never on the main loop.
    void putObject(const std::string& bucket, const std::string& key, std::string bytes, Completion completion,
                   Progress progress = {});

    // "OSS <keyId>:<base64 HMAC-SHA1 of the canonical string>" for that request.
    std::string authorization(std::string_view verb, std::string_view contentMD5, std::string_view contentType,
                              std::string_view date, std::string_view resource) const;

private:
    std::string endpoint_;
    std::string accessKeyId_;
    std::string accessKeySecret_;
    TransferWorker worker_;
};

// "Sun, 06 Nov 1994 08:49:37 GMT" for a Unix time.
std::string httpDate(std::int64_t unixTime);

} // namespace kit
