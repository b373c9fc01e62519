/*
 * Drives libcurl's multi handle from the main run loop. The queue's wake callback hands requests
 * to the loop's thread. curl's socket callback keeps one loop watch per socket, and its timer
 * callback arms a timerfd or posts an immediate timeout. Every ready socket or expired timer goes
 * through act, which lets curl move the transfers and then completes the finished ones.
 */
#include "kit/net/LoopTransfers.h"

#include "kit/foundation/SharedState.h"

#include <curl/curl.h>

#include <cstdint>

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace kit {

LoopTransfers& LoopTransfers::shared()
{
    // A function-local static, built on the first call; C++ makes that initialisation happen once
    // even if several threads call at the same time.
    static LoopTransfers transfers;
    return transfers;
}

LoopTransfers::LoopTransfers()
{
    RunLoop::main(); // made first, so it outlives this
    // The wake callback may run on any thread; takeRequestsOnTheLoop sends it on to the main loop.
    queue_ = std::make_unique<TransferQueue>([this] { takeRequestsOnTheLoop(); });
    // Non-blocking, so the drain in the timer's watch never blocks the loop.
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    void* multi = queue_->multi();
    // Both callbacks are static and get `this` back through SOCKETDATA and TIMERDATA.
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &LoopTransfers::onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &LoopTransfers::onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    // Between tests what one left out ends with it, as with its process; a write's answer would
    // otherwise land in the next test.
    onSharedStateReset([this] { queue_->dropAll(); }, ResetStage::LeftWork);
}

LoopTransfers::~LoopTransfers()
{
    // Dropping the queue removes its easy handles, and curl may call onSocket with
    // CURL_POLL_REMOVE for them, which unwatches them and erases them from sockets_. The loop
    // below then sees only the watches that remain.
    queue_.reset();
    for (auto& [socket, watch] : sockets_)
        RunLoop::main().unwatch(watch);
    RunLoop::main().unwatch(timerWatch_);
    close(timerFd_);
}

LoopTransfers::Id LoopTransfers::start(Transfer transfer, Completion completion)
{
    return queue_->start(std::move(transfer), std::move(completion));
}

void LoopTransfers::cancel(Id id)
{
    queue_->cancel(id);
}

void LoopTransfers::resume(Id id)
{
    queue_->resume(id);
}

void LoopTransfers::takeRequestsOnTheLoop()
{
    // Requests are taken at once when already on the loop's thread. From any other thread they are
    // posted, because the multi handle is used only on the loop's thread.
    if (RunLoop::main().isCurrentThread())
        queue_->takeRequests();
    else
        RunLoop::main().post([this] { queue_->takeRequests(); });
}

void LoopTransfers::act(int socket, int events)
{
    int active = 0;
    curl_multi_socket_action(queue_->multi(), socket, events, &active);
    // curl reports finished transfers only as info messages, so they are collected after every
    // action.
    queue_->completeFinished();
}

int LoopTransfers::onSocket(void*, int socket, int what, void* self, void*)
{
    auto& transfers = *static_cast<LoopTransfers*>(self);
    RunLoop& loop = RunLoop::main();
    // Any earlier watch is removed first, so a change of interest replaces it rather than adding a
    // second watch on the same socket.
    if (auto it = transfers.sockets_.find(socket); it != transfers.sockets_.end()) {
        loop.unwatch(it->second);
        transfers.sockets_.erase(it);
    }
    if (what == CURL_POLL_REMOVE)
        return 0;
    // For example, CURL_POLL_INOUT carries both bits and becomes POLLIN | POLLOUT.
    const short events = short(((what & CURL_POLL_IN) ? POLLIN : 0) | ((what & CURL_POLL_OUT) ? POLLOUT : 0));
    transfers.sockets_[socket] = loop.watch(socket, events, [&transfers, socket](short ready) {
        // POLLHUP counts as readable, so curl reads the close; POLLERR goes to curl as
        // CURL_CSELECT_ERR.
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
    // For example, 1500 ms becomes tv_sec 1 and tv_nsec 500000000. A negative timeout leaves both
    // at zero, just as zero does.
    if (timeoutMs > 0) {
        when.it_value.tv_sec = timeoutMs / 1000;
        when.it_value.tv_nsec = (timeoutMs % 1000) * 1'000'000;
    }
    timerfd_settime(timerFd_, 0, &when, nullptr); // zero disarms it
    // The flag keeps at most one such post pending.
    if (timeoutMs == 0 && !timeoutPosted_) {
        // Due now: on the loop's next turn, as curl may not be called from inside its callbacks.
        timeoutPosted_ = true;
        loop.post([this] {
            timeoutPosted_ = false;
            act(CURL_SOCKET_TIMEOUT, 0);
        });
    }
    // Only one watch is added; later positive timeouts just re-arm the same fd through
    // timerfd_settime.
    if (timeoutMs > 0 && timerWatch_ == 0) {
        timerWatch_ = loop.watch(timerFd_, POLLIN, [this](short) {
            std::uint64_t expirations;
            // Reading the expiration count makes the fd unreadable again; otherwise the loop would
            // report it ready on every turn.
            [[maybe_unused]] auto read = ::read(timerFd_, &expirations, sizeof expirations);
            act(CURL_SOCKET_TIMEOUT, 0);
        });
    } else if (timeoutMs <= 0 && timerWatch_ != 0) {
        loop.unwatch(timerWatch_);
        timerWatch_ = 0;
    }
}

} // namespace kit
