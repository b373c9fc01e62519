#pragma once
// The process-wide instance of a device service: the local one made on first use, or one a test put in.
// A reset of the shared state goes back to none.
#include "kit/foundation/SharedState.h"

#include <functional>
#include <memory>
#include <mutex>

namespace kit {

template <class Service> class Current {
public:
    using Factory = std::function<std::shared_ptr<Service>()>;
    explicit Current(Factory makeLocal) : makeLocal_(std::move(makeLocal))
    {
        onSharedStateReset([this] { set(nullptr); });
    }

    std::shared_ptr<Service> get()
    {
        std::lock_guard lock(mutex_);
        if (!instance_)
            instance_ = makeLocal_();
        return instance_;
    }

    // None puts the local one back on the next get().
    void set(std::shared_ptr<Service> service)
    {
        std::lock_guard lock(mutex_);
        instance_ = std::move(service);
    }

private:
    std::mutex mutex_;
    Factory makeLocal_;
    std::shared_ptr<Service> instance_;
};

} // namespace kit
