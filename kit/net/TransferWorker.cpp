/*
 * Drives a TransferQueue on a thread of its own. Both wake requests and shutdown call
 * curl_multi_wakeup to cut short curl_multi_poll. Each turn takes requests, performs, completes
 * finished transfers, then waits.
 */
#include "kit/net/TransferWorker.h"

#include <curl/curl.h>

namespace kit {

TransferWorker::TransferWorker() : queue_([this] { curl_multi_wakeup(queue_.multi()); })
{
    thread_ = std::thread([this] { loop(); });
}

TransferWorker::~TransferWorker()
{
    // Set before the wakeup, so the loop sees it when poll returns.
    stopping_ = true;
    curl_multi_wakeup(queue_.multi());
    thread_.join();
}

TransferWorker::Id TransferWorker::start(Transfer transfer, Completion completion)
{
    return queue_.start(std::move(transfer), std::move(completion));
}

void TransferWorker::cancel(Id id)
{
    queue_.cancel(id);
}

void TransferWorker::resume(Id id)
{
    queue_.resume(id);
}

void TransferWorker::loop()
{
    while (!stopping_) {
        queue_.takeRequests();
        int active = 0;
        curl_multi_perform(queue_.multi(), &active);
        queue_.completeFinished();
        // Waits for socket activity, a wakeup, or at most 1000 ms.
        curl_multi_poll(queue_.multi(), nullptr, 0, 1000, nullptr);
    }
}

} // namespace kit
