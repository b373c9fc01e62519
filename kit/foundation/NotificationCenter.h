#pragma once
// Process-wide named notifications ("kNotificatinLogoutSuccess", "ddAssetRefreshed").
#include "kit/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

struct Notification {
    std::string name;
    kit::Value userInfo;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Delivers synchronously on the posting thread, to observers in order of subscription.
    void post(const std::string& name, const kit::Value& userInfo = {});
    void addObserver(const void* observer, const std::string& name, Callback callback);
    // An observer removed while a notification is being delivered is not called afterwards.
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);

private:
    struct Subscription;
    std::mutex mutex_;
    std::vector<std::shared_ptr<Subscription>> subscriptions_;
};

} // namespace kit
