#pragma once
// One HTTP exchange as libcurl runs it, and what drives such exchanges.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Transfer {
    std::string method = "POST";
    std::string url;
    HeaderList headers;
    std::string body;
    // Real seconds for the whole transfer; 0 leaves the time-out to the caller.
    double timeoutSeconds = 0;
    // A longer body stops the transfer with CURLE_FILESIZE_EXCEEDED; 0 takes any size.
    std::int64_t maxBodyBytes = 0;
    // Bytes sent so far and in total, on the driver's thread.
    std::function<void(std::uint64_t sent, std::uint64_t total)> progress;
    // Bytes of the body received so far and expected (-1 while unknown), on the driver's thread.
    std::function<void(std::int64_t received, std::int64_t expected)> downloadProgress;
    // Asked on the driver's thread before each piece of the body is taken, with the body so far, the
    // piece's size and the length announced (-1 while unknown): false leaves the piece untaken and
    // pauses the transfer until resume.
    std::function<bool(std::string_view body, std::size_t piece, std::int64_t expected)> mayTake;
};

struct TransferResult {
    int curlCode = 0; // CURLE_OK (0) when the exchange completed, whatever its status
    std::string curlMessage;
    long status = 0;
    HeaderList headers; // of the final answer, names as sent
    std::string body;

    // The first header of that name (case-insensitive), or "".
    std::string header(std::string_view name) const;
};

// Runs many transfers at once on one thread: its own (TransferWorker) or the main loop's
// (LoopTransfers).
class Transfers {
public:
    using Completion = std::function<void(TransferResult)>;
    using Id = std::uint64_t;

    virtual ~Transfers() = default;
    // Safe from any thread. The completion runs once, on the driver's thread, unless cancelled first.
    virtual Id start(Transfer transfer, Completion completion) = 0;
    // Drops the transfer; its completion is not called. Unknown or finished ids are ignored.
    virtual void cancel(Id id) = 0;
    // Goes on with a transfer its mayTake paused. Safe from any thread; unknown ids are ignored.
    virtual void resume(Id id) = 0;
};

} // namespace kit
