#pragma once
// One thread driving libcurl's multi interface: many transfers at once, completions on that thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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
    // Bytes sent so far and in total, on the worker thread.
    std::function<void(std::uint64_t sent, std::uint64_t total)> progress;
    // Bytes of the body received so far and expected (-1 while unknown), on the worker thread.
    std::function<void(std::int64_t received, std::int64_t expected)> downloadProgress;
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

class TransferWorker {
public:
    using Completion = std::function<void(TransferResult)>;
    using Id = std::uint64_t;

    TransferWorker();
    ~TransferWorker(); // stops the thread; unfinished transfers end without their completion
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // Safe from any thread. The completion runs once, on the worker thread, unless cancelled first.
    Id start(Transfer transfer, Completion completion);
    // Drops the transfer; its completion is not called. Unknown or finished ids are ignored.
    void cancel(Id id);

private:
    struct Job;
    void loop();
    void takeRequests();
    void finish(void* easy, int code);

    void* multi_ = nullptr;
    std::mutex mutex_;
    std::vector<std::pair<Id, std::unique_ptr<Job>>> toStart_;
    std::vector<Id> toCancel_;
    bool stopping_ = false;
    Id nextId_ = 1;
    std::map<Id, std::unique_ptr<Job>> running_; // worker thread only
    std::thread thread_;
};

} // namespace kit
