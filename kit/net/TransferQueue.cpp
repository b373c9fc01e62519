/*
 * Collects start, cancel and resume requests from any thread into lists guarded by a mutex. They
 * reach the curl multi handle only when the driver's thread calls takeRequests. Ids come from a
 * counter under the same mutex, starting at 1. running_ maps ids to jobs whose handles are in the
 * multi handle. completeFinished takes curl's done messages, removes each handle and hands its
 * result to the job's completion.
 */
#include "kit/net/TransferQueue.h"

#include "kit/net/TransferJob.h"

#include <algorithm>

namespace kit {

TransferQueue::TransferQueue(std::function<void()> wake) : wake_(std::move(wake))
{
    // curl's global setup must precede creating the multi handle.
    initialiseCurlOnce();
    multi_ = curl_multi_init();
}

TransferQueue::~TransferQueue()
{
    // Handles must leave the multi handle before it is cleaned up.
    dropAll();
    curl_multi_cleanup(multi_);
}

void TransferQueue::dropAll()
{
    // Out of the queue before they go: a completion's owner may cancel or start as it is destroyed.
    std::vector<std::pair<Id, std::unique_ptr<TransferJob>>> waiting;
    {
        std::lock_guard lock(mutex_);
        waiting.swap(toStart_);
        toCancel_.clear();
        toResume_.clear();
    }
    // Moved out first, so running_ is already empty while the jobs' destructors run.
    const auto running = std::move(running_);
    running_.clear();
    for (auto& [id, job] : running)
        curl_multi_remove_handle(multi_, job->easy);
}

TransferQueue::Id TransferQueue::start(Transfer transfer, Transfers::Completion completion)
{
    // Built outside the lock, so other threads wait only for the id and the push.
    auto job = std::make_unique<TransferJob>(std::move(transfer), std::move(completion));
    Id id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        toStart_.emplace_back(id, std::move(job));
    }
    wake_();
    return id;
}

void TransferQueue::cancel(Id id)
{
    {
        std::lock_guard lock(mutex_);
        auto queued =
            std::find_if(toStart_.begin(), toStart_.end(), [id](const auto& entry) { return entry.first == id; });
        // A job not yet taken is erased here and never starts; no wake is needed. Other ids are
        // queued even if unknown or finished, and takeRequests ignores them.
        if (queued != toStart_.end()) {
            toStart_.erase(queued);
            return;
        }
        toCancel_.push_back(id);
    }
    wake_();
}

void TransferQueue::resume(Id id)
{
    {
        std::lock_guard lock(mutex_);
        toResume_.push_back(id);
    }
    wake_();
}

void TransferQueue::takeRequests()
{
    std::vector<std::pair<Id, std::unique_ptr<TransferJob>>> starting;
    std::vector<Id> cancelling, resuming;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock; curl then works on the copies without holding callers up.
        starting.swap(toStart_);
        cancelling.swap(toCancel_);
        resuming.swap(toResume_);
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
        // Erasing destroys the job, so its completion never runs.
        running_.erase(it);
    }
    // Resumed after the starts: one resumed as soon as it started may not be in running_ before.
    for (Id id : resuming) {
        auto it = running_.find(id);
        if (it != running_.end())
            curl_easy_pause(it->second->easy, CURLPAUSE_CONT); // may take the waiting piece right here
    }
}

void TransferQueue::completeFinished()
{
    int queued = 0;
    // Drains every pending message; messages other than DONE are skipped.
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message does not outlive removing its handle.
        CURL* easy = message->easy_handle;
        // Read before the handle is removed.
        const CURLcode code = message->data.result;
        // running_ is keyed by id, so the easy handle is found by a linear search.
        auto it = std::find_if(
            running_.begin(), running_.end(), [easy](const auto& entry) { return entry.second->easy == easy; });
        if (it == running_.end())
            continue;
        std::unique_ptr<TransferJob> job = std::move(it->second);
        // The job leaves running_ and the multi handle before its completion runs. A cancel of its
        // id from inside the completion therefore finds nothing.
        running_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        job->complete(code);
    }
}

} // namespace kit
