#include "kit/net/TransferWorker.h"

#include "kit/net/TransferJob.h"

#include <algorithm>

namespace kit {

TransferWorker::TransferWorker()
{
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { loop(); });
}

TransferWorker::~TransferWorker()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    for (auto& [id, job] : running_)
        curl_multi_remove_handle(multi_, job->easy);
    running_.clear();
    curl_multi_cleanup(multi_);
}

TransferWorker::Id TransferWorker::start(Transfer transfer, Completion completion)
{
    auto job = std::make_unique<TransferJob>(std::move(transfer), std::move(completion));
    Id id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        toStart_.emplace_back(id, std::move(job));
    }
    curl_multi_wakeup(multi_);
    return id;
}

void TransferWorker::cancel(Id id)
{
    {
        std::lock_guard lock(mutex_);
        auto queued =
            std::find_if(toStart_.begin(), toStart_.end(), [id](const auto& entry) { return entry.first == id; });
        if (queued != toStart_.end()) {
            toStart_.erase(queued);
            return;
        }
        toCancel_.push_back(id);
    }
    curl_multi_wakeup(multi_);
}

void TransferWorker::takeRequests()
{
    std::vector<std::pair<Id, std::unique_ptr<TransferJob>>> starting;
    std::vector<Id> cancelling;
    {
        std::lock_guard lock(mutex_);
        starting.swap(toStart_);
        cancelling.swap(toCancel_);
    }
    for (auto& [id, job] : starting) {
        job->prepare();
        curl_multi_add_handle(multi_, job->easy);
        running_.emplace(id, std::move(job));
    }
    for (Id id : cancelling) {
        auto it = running_.find(id);
        if (it == running_.end())
            continue;
        curl_multi_remove_handle(multi_, it->second->easy);
        running_.erase(it);
    }
}

void TransferWorker::finish(void* easy, int code)
{
    auto it = std::find_if(
        running_.begin(), running_.end(), [easy](const auto& entry) { return entry.second->easy == easy; });
    if (it == running_.end())
        return;
    std::unique_ptr<TransferJob> job = std::move(it->second);
    running_.erase(it);
    curl_multi_remove_handle(multi_, job->easy);
    job->complete(static_cast<CURLcode>(code));
}

void TransferWorker::loop()
{
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        takeRequests();
        int active = 0;
        curl_multi_perform(multi_, &active);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg == CURLMSG_DONE)
                finish(message->easy_handle, message->data.result);
        }
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
}

} // namespace kit
