/*
 * Keeps a mutex-guarded list of shared subscriptions and fans each post out to those whose name
 * matches. post copies the matching subscriptions under the lock and delivers outside it: onto the
 * observer's queue, directly when already on the main thread, or through the main run loop. Each
 * queued delivery holds the subscription and the notification by shared pointer, so both stay
 * alive until the task runs, even after removal. addObserver returns a token holding only weak
 * references; cancelling it clears the active flag before erasing, so deliveries already queued
 * are skipped.
 */
#include "kit/foundation/NotificationCenter.h"

#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/MainThread.h"
#include "kit/foundation/RunLoop.h"

#include <atomic>

namespace kit {

struct NotificationCenter::Subscription {
    std::string name;
    Callback callback;
    DispatchQueue* queue = nullptr;
    // Cleared by remove, possibly from another thread, and checked at each delivery, so tasks
    // queued before cancellation call nothing.
    std::atomic<bool> active = true;

    void deliver(const Notification& notification) const
    {
        if (!queue)
            KIT_ASSERT_MAIN();
        if (active && callback)
            callback(notification);
    }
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
    auto notification = std::make_shared<const Notification>(Notification{name, userInfo});
    const bool onMain = isMainThread();
    for (const auto& receiver : receivers) {
        if (receiver->queue)
            receiver->queue->async([receiver, notification] { receiver->deliver(*notification); });
        else if (onMain)
            receiver->deliver(*notification);
        else
            RunLoop::main().post([receiver, notification] { receiver->deliver(*notification); });
    }
}

Cancellable NotificationCenter::addObserver(const std::string& name, Callback callback, DispatchQueue* queue)
{
    auto subscription = std::make_shared<Subscription>();
    subscription->name = name;
    subscription->callback = std::move(callback);
    subscription->queue = queue;
    {
        std::lock_guard lock(mutex_);
        subscriptions_.push_back(subscription);
    }
    std::weak_ptr<Subscription> weak = subscription;
    return Cancellable(weak, [this, weak] {
        if (auto subscription = weak.lock())
            remove(subscription);
    });
}

void NotificationCenter::remove(const std::shared_ptr<Subscription>& subscription)
{
    subscription->active = false;
    std::lock_guard lock(mutex_);
    std::erase(subscriptions_, subscription);
}

} // namespace kit
