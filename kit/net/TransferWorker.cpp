#include "kit/net/TransferWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace kit {
namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string trimmed(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

std::string TransferResult::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name))
            return value;
    }
    return {};
}

struct TransferWorker::Job {
    Transfer transfer;
    Completion completion;
    TransferResult result;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;

    ~Job()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self)
    {
        auto* job = static_cast<Job*>(self);
        job->result.body.append(data, size * count);
        if (job->transfer.downloadProgress) {
            curl_off_t expected = -1;
            curl_easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
            job->transfer.downloadProgress(static_cast<std::int64_t>(job->result.body.size()), expected);
        }
        return size * count;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* self)
    {
        auto& result = static_cast<Job*>(self)->result;
        std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            result.headers.clear(); // a new answer (after "100 Continue") starts its own headers
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            result.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        }
        return size * count;
    }

    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
    {
        auto& progress = static_cast<Job*>(self)->transfer.progress;
        if (progress && uploadTotal > 0)
            progress(static_cast<std::uint64_t>(uploaded), static_cast<std::uint64_t>(uploadTotal));
        return 0;
    }

    void prepare()
    {
        easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        if (transfer.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, transfer.method.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        }
        // Large bodies would otherwise wait for "100 Continue" first.
        headerList = curl_slist_append(headerList, "Expect:");
        for (const auto& [name, value] : transfer.headers)
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Job::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        if (transfer.progress) {
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Job::onProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        }
        if (transfer.timeoutSeconds > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.timeoutSeconds * 1000));
    }
};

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
    auto job = std::make_unique<Job>();
    job->transfer = std::move(transfer);
    job->completion = std::move(completion);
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
    std::vector<std::pair<Id, std::unique_ptr<Job>>> starting;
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
    std::unique_ptr<Job> job = std::move(it->second);
    running_.erase(it);
    curl_multi_remove_handle(multi_, job->easy);
    job->result.curlCode = code;
    if (code != CURLE_OK)
        job->result.curlMessage = curl_easy_strerror(static_cast<CURLcode>(code));
    curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &job->result.status);
    if (job->completion)
        job->completion(std::move(job->result));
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
