#pragma once
// The object store's stand-in: bytes PUT under /<bucket>/<key>, kept in memory and served back by GET.
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace demo {

class Objects {
public:
    void put(const std::string& bucket, const std::string& key, std::string bytes);
    std::optional<std::string> get(const std::string& bucket, const std::string& key) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> objects_;
};

// "image/jpeg" or "image/png" by the bytes' signature, else "application/octet-stream".
std::string contentTypeOf(const std::string& bytes);

} // namespace demo
