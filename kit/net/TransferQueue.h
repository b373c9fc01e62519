#pragma once
// The request queue both transfer drivers share: start and cancel from any thread under a mutex,
// taken into libcurl's multi handle on the driver's thread. The driver only decides how that thread
// is woken and when curl acts.
#include "kit/net/Transfer.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace kit {

struct TransferJob;

class TransferQueue {
public:
    using Id = Transfers::Id;

    // wake asks the driver's thread to call takeRequests soon; it is called from any thread.
    explicit TransferQueue(std::function<void()> wake);
    ~TransferQueue(); // unfinished transfers end without their completion
    TransferQueue(const TransferQueue&) = delete;
    TransferQueue& operator=(const TransferQueue&) = delete;

    // Any thread.
    Id start(Transfer transfer, Transfers::Completion completion);
    void cancel(Id id);
    void resume(Id id);

    // The driver's thread only, from here on.
    void* multi() const { return multi_; }
    // Adds the started transfers to the multi handle, drops the cancelled ones and resumes the paused.
    void takeRequests();
    // Completes the transfers curl reports done.
    void completeFinished();
    // Ends every transfer, started or waiting to, without its completion.
    void dropAll();

private:
    void* multi_ = nullptr;
    std::function<void()> wake_;
    std::map<Id, std::unique_ptr<TransferJob>> running_;

    std::mutex mutex_;
    std::vector<std::pair<Id, std::unique_ptr<TransferJob>>> toStart_;
    std::vector<Id> toCancel_;
    std::vector<Id> toResume_;
    Id nextId_ = 1;
};

} // namespace kit
