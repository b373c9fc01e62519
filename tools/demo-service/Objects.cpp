#include "tools/demo-service/Objects.h"

namespace demo {

void Objects::put(const std::string& bucket, const std::string& key, std::string bytes)
{
    std::lock_guard lock(mutex_);
    objects_[bucket + "/" + key] = std::move(bytes);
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
