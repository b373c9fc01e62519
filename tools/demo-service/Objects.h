#pragma once
// The object store's stand-in: bytes PUT under /<bucket>/<key>, kept in memory and served back by GET.
// A PUT is taken only signed with the app's key pair, as the store's own signing asks, and each
// client address stores a limited number of objects an hour.
#include "tools/demo-service/RecentEvents.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

// The headers a PUT is signed by.
struct SignedPut {
    std::string date;
    std::string contentType;
    std::string contentMD5; // base64 of the bytes' MD5
    std::string authorization; // "OSS <key id>:<base64 HMAC-SHA1>"
};

enum class PutOutcome { Stored, Unsigned, TooMany };

class Objects {
public:
    Objects(std::string accessKeyId, std::string accessKeySecret);

    PutOutcome put(const std::string& bucket, const std::string& key, std::string bytes, const SignedPut& request,
        const std::string& client, std::int64_t now);
    std::optional<std::string> get(const std::string& bucket, const std::string& key) const;

private:
    bool signedWithThePair(
        const std::string& bucket, const std::string& key, const std::string& bytes, const SignedPut& request) const;

    std::string accessKeyId_;
    std::string accessKeySecret_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> objects_;
    RecentEvents puts_; // by client address
};

// "image/jpeg" or "image/png" by the bytes' signature, else "application/octet-stream".
std::string contentTypeOf(const std::string& bytes);

} // namespace demo
