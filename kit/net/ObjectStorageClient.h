#pragma once
// The object-storage service's client: signed PUTs of whole objects, path-style
// ("<endpoint>/<bucket>/<key>").
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Error.h"
#include "kit/net/TransferWorker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

class DispatchQueue;

inline constexpr const char* kObjectStorageErrorDomain = "kit.oss";

class ObjectStorageClient {
public:
    using Completion = std::function<void(const std::optional<Error>&)>;
    using Progress = std::function<void(std::uint64_t sent, std::uint64_t total)>;

    // The endpoint is a plain address such as "http://oss.example.com" (no trailing "/").
    ObjectStorageClient(std::string endpoint, std::string accessKeyId, std::string accessKeySecret);

    // Completion and progress run on the main loop, or on `queue` when one is given (it must outlive
    // the upload). Cancelling or dropping the token stops the upload; neither callback runs afterwards.
    [[nodiscard]] Cancellable putObject(const std::string& bucket, const std::string& key, std::string bytes,
        Completion completion, Progress progress = {}, DispatchQueue* queue = nullptr);

    // "OSS <keyId>:<base64 HMAC-SHA1 of the canonical string>" for that request.
    std::string authorization(std::string_view verb, std::string_view contentMD5, std::string_view contentType,
        std::string_view date, std::string_view resource) const;

private:
    std::string endpoint_;
    std::string accessKeyId_;
    std::string accessKeySecret_;
    // Shared with the upload tokens, which may outlive the client.
    std::shared_ptr<TransferWorker> worker_ = std::make_shared<TransferWorker>();
};

// "Sun, 06 Nov 1994 08:49:37 GMT" for a Unix time.
std::string httpDate(std::int64_t unixTime);

} // namespace kit
