#pragma once
// An observable property ("user" of the current-user manager): observers get the current value at
// once, then every set() or announce(), synchronously, until their token goes away. Main thread only.
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/MainThread.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kit {

// Ends one subscription when cancelled or destroyed; safe to outlive the property.
using ObservationToken = Cancellable;

template <class T> class Observable {
public:
    using Callback = std::function<void(const T&)>;

    Observable() = default;
    explicit Observable(T value) : value_(std::move(value)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& get() const { return value_; }

    // Notifies even when the value is equal: re-announcing the same value is meaningful.
    void set(T value)
    {
        KIT_ASSERT_MAIN();
        value_ = std::move(value);
        announce();
    }

    void announce()
    {
        KIT_ASSERT_MAIN();
        // Observers may cancel or subscribe from a callback: deliver to a snapshot, skipping the cancelled.
        auto snapshot = observers_->list;
        for (const auto& observer : snapshot) {
            if (observer->active)
                observer->callback(value_);
        }
    }

    [[nodiscard]] ObservationToken observe(Callback callback)
    {
        KIT_ASSERT_MAIN();
        if (!callback)
            return {};
        auto observer = std::make_shared<Observer>(Observer{std::move(callback), true});
        observers_->list.push_back(observer);
        std::weak_ptr<Observers> weakList = observers_;
        std::weak_ptr<Observer> weakObserver = observer;
        ObservationToken token([weakList, weakObserver] {
            auto entry = weakObserver.lock();
            if (!entry)
                return;
            entry->active = false;
            if (auto list = weakList.lock())
                std::erase(list->list, entry);
        });
        observer->callback(value_);
        return token;
    }

private:
    struct Observer {
        Callback callback;
        bool active;
    };
    struct Observers {
        std::vector<std::shared_ptr<Observer>> list;
    };

    T value_{};
    std::shared_ptr<Observers> observers_ = std::make_shared<Observers>();
};

} // namespace kit
