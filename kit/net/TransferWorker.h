#pragma once
// One thread driving libcurl's multi interface: many transfers at once, completions on that thread.
#include "kit/net/Transfer.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kit {

struct TransferJob;

class TransferWorker final : public Transfers {
public:
    TransferWorker();
    ~TransferWorker() override; // stops the thread; unfinished transfers end without their completion
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    Id start(Transfer transfer, Completion completion) override;
    void cancel(Id id) override;

private:
    void loop();
    void takeRequests();
    void finish(void* easy, int code);

    void* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::pair<Id, std::unique_ptr<TransferJob>>> toStart_;
    std::vector<Id> toCancel_;
    bool stopping_ = false;
    Id nextId_ = 1;
    std::map<Id, std::unique_ptr<TransferJob>> running_; // worker thread only
    std::thread thread_;
};

} // namespace kit
