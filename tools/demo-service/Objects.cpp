/*
 * Keeps uploaded objects in memory under "<bucket>/<key>" and hands them back on request. put
 * checks the signature first, outside the lock. Then, under the mutex, it checks and records the
 * client's uploads in a one-hour RecentEvents window before storing. get takes the same mutex.
 * contentTypeOf names a type from the bytes' leading signature.
 */
#include "tools/demo-service/Objects.h"

#include "kit/net/Digest.h"

#include <openssl/crypto.h>

namespace demo {
namespace {

constexpr std::int64_t kPutWindow = 60 * 60;
constexpr std::size_t kPutsPerClient = 100; // eleven questions' nine pictures an hour

// Lengths are compared first, then the bytes with CRYPTO_memcmp, whose time does not depend on
// where two equal-length texts differ.
bool sameText(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

Objects::Objects(std::string accessKeyId, std::string accessKeySecret)
    : accessKeyId_(std::move(accessKeyId)), accessKeySecret_(std::move(accessKeySecret)), puts_(kPutWindow)
{
}

bool Objects::signedWithThePair(
    const std::string& bucket, const std::string& key, const std::string& bytes, const SignedPut& request) const
{
    // An empty key id refuses every PUT. The Content-MD5 header must equal base64 of the body's
    // MD5 before the signature is even built.
    if (accessKeyId_.empty() || !sameText(request.contentMD5, kit::base64Encode(kit::md5(bytes))))
        return false;
    // The string that is signed has the verb, MD5, type and date each on its own line, then the
    // resource: "PUT\n<md5>\nimage/png\n<date>\n/b/k" for bucket "b" and key "k".
    const std::string canonical =
        "PUT\n" + request.contentMD5 + "\n" + request.contentType + "\n" + request.date + "\n/" + bucket + "/" + key;
    return sameText(request.authorization,
        "OSS " + accessKeyId_ + ":" + kit::base64Encode(kit::hmacSha1(accessKeySecret_, canonical)));
}

PutOutcome Objects::put(const std::string& bucket, const std::string& key, std::string bytes, const SignedPut& request,
    const std::string& client, std::int64_t now)
{
    if (!signedWithThePair(bucket, key, bytes, request))
        return PutOutcome::Unsigned;
    std::lock_guard lock(mutex_);
    // The count is checked before add, so a refused PUT does not count. The 100th upload within
    // the hour is stored and the 101st is refused.
    if (puts_.count(client, now) >= kPutsPerClient)
        return PutOutcome::TooMany;
    puts_.add(client, now);
    // A PUT to a key already held replaces its bytes.
    objects_[bucket + "/" + key] = std::move(bytes);
    return PutOutcome::Stored;
}

std::optional<std::string> Objects::get(const std::string& bucket, const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto it = objects_.find(bucket + "/" + key);
    if (it == objects_.end())
        return std::nullopt;
    return it->second;
}

std::string contentTypeOf(const std::string& bytes)
{
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (bytes.starts_with("\x89PNG"))
        return "image/png";
    return "application/octet-stream";
}

} // namespace demo
