#pragma once
// One thread driving libcurl's multi interface: many transfers at once, completions on that thread.
#include "kit/net/Transfer.h"
#include "kit/net/TransferQueue.h"

#include <atomic>
#include <thread>

namespace kit {

class TransferWorker final : public Transfers {
public:
    TransferWorker();
    ~TransferWorker() override; // stops the thread; unfinished transfers end without their completion
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    Id start(Transfer transfer, Completion completion) override;
    void cancel(Id id) override;
    void resume(Id id) override;

private:
    void loop();

    TransferQueue queue_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

} // namespace kit
