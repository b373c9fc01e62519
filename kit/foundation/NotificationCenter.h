#pragma once
// Process-wide named notifications ("kNotificatinLogoutSuccess", "ddAssetRefreshed").
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

class DispatchQueue;

struct Notification {
    std::string name;
    kit::Value userInfo;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // Safe from any thread. Observers hear it on the main loop, in order of subscription: at once when
    // posted on the main thread, on the loop's next turn otherwise. An observer that gave a queue
    // hears it on that queue.
    void post(const std::string& name, const kit::Value& userInfo = {});
    // The subscription lasts as long as the token; once the token is cancelled (even during a
    // delivery) the callback is not called again. A queue must outlive the subscription.
    [[nodiscard]] Cancellable addObserver(const std::string& name, Callback callback, DispatchQueue* queue = nullptr);

private:
    struct Subscription;
    void remove(const std::shared_ptr<Subscription>& subscription);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Subscription>> subscriptions_;
};

} // namespace kit
