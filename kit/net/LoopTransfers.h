#pragma once
// libcurl's multi interface driven by the main run loop: the loop watches the transfers' sockets and
// curl's timer, so transfers move whenever the loop runs or waits, and each completes right there,
// with no thread to hop from. start and cancel are safe from any thread (others hand them to the
// loop); completions and progress run on the main loop.
#include "kit/foundation/RunLoop.h"
#include "kit/net/Transfer.h"
#include "kit/net/TransferQueue.h"

#include <map>
#include <memory>

namespace kit {

class LoopTransfers final : public Transfers {
public:
    // One for the process, on the main loop.
    static LoopTransfers& shared();
    ~LoopTransfers() override;

    Id start(Transfer transfer, Completion completion) override;
    void cancel(Id id) override;
    void resume(Id id) override;

private:
    LoopTransfers();
    // Callbacks of the multi handle, with curl's own argument types (CURL and CURLM are void).
    static int onSocket(void* easy, int socket, int what, void* self, void* socketData);
    static int onTimer(void* multi, long timeoutMs, void* self);

    void takeRequestsOnTheLoop();
    // The loop's thread only, from here on.
    // Lets curl act on a ready socket (or on its timer) and completes the transfers that are done.
    void act(int socket, int events);
    void armTimer(long timeoutMs);

    // Made after the main loop and gone first, as its handles' removal reports their sockets here.
    std::unique_ptr<TransferQueue> queue_;
    int timerFd_ = -1;
    RunLoop::WatchId timerWatch_ = 0;
    bool timeoutPosted_ = false;
    std::map<int, RunLoop::WatchId> sockets_;
};

} // namespace kit
