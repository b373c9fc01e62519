#include "kit/foundation/NotificationCenter.h"

#include <atomic>

namespace kit {

struct NotificationCenter::Subscription {
    const void* observer;
    std::string name;
    Callback callback;
    std::atomic<bool> active = true;
};

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::post(const std::string& name, const kit::Value& userInfo)
{
    // Observers may subscribe or unsubscribe from their callbacks, so deliver from a snapshot.
    std::vector<std::shared_ptr<Subscription>> receivers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& subscription : subscriptions_) {
            if (subscription->name == name)
                receivers.push_back(subscription);
        }
    }
    const Notification notification{name, userInfo};
    for (const auto& receiver : receivers) {
        if (receiver->active && receiver->callback)
            receiver->callback(notification);
    }
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Callback callback)
{
    auto subscription = std::make_shared<Subscription>();
    subscription->observer = observer;
    subscription->name = name;
    subscription->callback = std::move(callback);
    std::lock_guard lock(mutex_);
    subscriptions_.push_back(std::move(subscription));
}

void NotificationCenter::removeObserver(const void* observer)
{
    std::lock_guard lock(mutex_);
    std::erase_if(subscriptions_, [&](const auto& subscription) {
        if (subscription->observer != observer)
            return false;
        subscription->active = false;
        return true;
    });
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name)
{
    std::lock_guard lock(mutex_);
    std::erase_if(subscriptions_, [&](const auto& subscription) {
        if (subscription->observer != observer || subscription->name != name)
            return false;
        subscription->active = false;
        return true;
    });
}

} // namespace kit
