#include "kit/net/LoopTransfers.h"

#include "kit/net/TransferJob.h"

#include <algorithm>
#include <cstdint>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace kit {

LoopTransfers& LoopTransfers::shared()
{
    static LoopTransfers transfers;
    return transfers;
}

LoopTransfers::LoopTransfers()
{
    RunLoop::main(); // made first, so it outlives this
    initialiseCurlOnce();
    multi_ = curl_multi_init();
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &LoopTransfers::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &LoopTransfers::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
}

LoopTransfers::~LoopTransfers()
{
    for (auto& [id, job] : running_)
        curl_multi_remove_handle(multi_, job->easy);
    running_.clear();
    curl_multi_cleanup(multi_);
    for (auto& [socket, watch] : sockets_)
        RunLoop::main().unwatch(watch);
    RunLoop::main().unwatch(timerWatch_);
    close(timerFd_);
}

LoopTransfers::Id LoopTransfers::start(Transfer transfer, Completion completion)
{
    auto job = std::make_unique<TransferJob>(std::move(transfer), std::move(completion));
    Id id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        toStart_.emplace_back(id, std::move(job));
    }
    takeRequestsOnTheLoop();
    return id;
}

void LoopTransfers::cancel(Id id)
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
    takeRequestsOnTheLoop();
}

void LoopTransfers::takeRequestsOnTheLoop()
{
    if (RunLoop::main().isCurrentThread())
        takeRequests();
    else
        RunLoop::main().post([this] { takeRequests(); });
}

void LoopTransfers::takeRequests()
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

void LoopTransfers::act(int socket, int events)
{
    int active = 0;
    curl_multi_socket_action(multi_, socket, events, &active);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // The message does not outlive removing its handle.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        auto it = std::find_if(
            running_.begin(), running_.end(), [easy](const auto& entry) { return entry.second->easy == easy; });
        if (it == running_.end())
            continue;
        std::unique_ptr<TransferJob> job = std::move(it->second);
        running_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        job->complete(code);
    }
}

int LoopTransfers::onSocket(void*, int socket, int what, void* self, void*)
{
    auto& transfers = *static_cast<LoopTransfers*>(self);
    RunLoop& loop = RunLoop::main();
    if (auto it = transfers.sockets_.find(socket); it != transfers.sockets_.end()) {
        loop.unwatch(it->second);
        transfers.sockets_.erase(it);
    }
    if (what == CURL_POLL_REMOVE)
        return 0;
    const short events = short(((what & CURL_POLL_IN) ? POLLIN : 0) | ((what & CURL_POLL_OUT) ? POLLOUT : 0));
    transfers.sockets_[socket] = loop.watch(socket, events, [&transfers, socket](short ready) {
        const int events = ((ready & (POLLIN | POLLHUP)) ? CURL_CSELECT_IN : 0) |
            ((ready & POLLOUT) ? CURL_CSELECT_OUT : 0) | ((ready & POLLERR) ? CURL_CSELECT_ERR : 0);
        transfers.act(socket, events);
    });
    return 0;
}

int LoopTransfers::onTimer(void*, long timeoutMs, void* self)
{
    static_cast<LoopTransfers*>(self)->armTimer(timeoutMs);
    return 0;
}

void LoopTransfers::armTimer(long timeoutMs)
{
    RunLoop& loop = RunLoop::main();
    itimerspec when{};
    if (timeoutMs > 0) {
        when.it_value.tv_sec = timeoutMs / 1000;
        when.it_value.tv_nsec = (timeoutMs % 1000) * 1'000'000;
    }
    timerfd_settime(timerFd_, 0, &when, nullptr); // zero disarms it
    if (timeoutMs == 0 && !timeoutPosted_) {
        // Due now: on the loop's next turn, as curl may not be called from inside its callbacks.
        timeoutPosted_ = true;
        loop.post([this] {
            timeoutPosted_ = false;
            act(CURL_SOCKET_TIMEOUT, 0);
        });
    }
    if (timeoutMs > 0 && timerWatch_ == 0) {
        timerWatch_ = loop.watch(timerFd_, POLLIN, [this](short) {
            std::uint64_t expirations;
            [[maybe_unused]] auto read = ::read(timerFd_, &expirations, sizeof expirations);
            act(CURL_SOCKET_TIMEOUT, 0);
        });
    } else if (timeoutMs <= 0 && timerWatch_ != 0) {
        loop.unwatch(timerWatch_);
        timerWatch_ = 0;
    }
}

} // namespace kit
