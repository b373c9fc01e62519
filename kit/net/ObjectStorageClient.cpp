/*
 * Uploads whole objects with signed PUT requests run on a TransferWorker thread. putObject builds
 * the URL and the Date, Content-MD5 and Authorization headers, then starts the transfer. Progress
 * and completion both pass through deliver, which moves them to the caller's DispatchQueue or to
 * the main loop. deliver also drops them once the shared Upload is marked cancelled. The returned
 * Cancellable holds only weak references to the Upload and the worker.
 */
#include "kit/net/ObjectStorageClient.h"

#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/PercentEscape.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/Digest.h"
#include "kit/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace kit {
namespace {

// The app sets no type of its own, so objects go as plain bytes.
constexpr const char* kContentType = "application/octet-stream";
// The worker has no run loop to time it, so curl bounds each upload itself.
constexpr double kTimeoutSeconds = 120;

// Shared by the transfer's callbacks and the cancel token. cancelled is atomic because it is set
// on the cancelling thread and read wherever the callbacks run.
struct Upload {
    DispatchQueue* queue = nullptr;
    std::atomic<bool> cancelled = false;
};

// Runs one of the upload's callbacks where the caller asked, unless the upload is cancelled by then.
void deliver(const std::shared_ptr<Upload>& upload, std::function<void()> callback)
{
    // The flag is checked when the callback runs, not when it is queued. A cancel that lands in
    // between therefore still suppresses it.
    auto guarded = [upload, callback = std::move(callback)] {
        if (!upload->cancelled)
            callback();
    };
    if (upload->queue)
        upload->queue->async(std::move(guarded));
    else
        RunLoop::main().post(std::move(guarded));
}

// Checked in this order: an oversized answer, then any other curl failure with curl's code and
// text, then the HTTP status. For example, status 403 gives code 403 and "The store refused the
// object (403)".
Error uploadError(const TransferResult& result)
{
    if (result.curlCode == CURLE_FILESIZE_EXCEEDED)
        return bodyTooLongError();
    if (result.curlCode != 0)
        return Error{kObjectStorageErrorDomain, result.curlCode, result.curlMessage};
    return Error{kObjectStorageErrorDomain, result.status,
        format("The store refused the object (%lu)", {static_cast<std::uint64_t>(result.status)})};
}

} // namespace

std::string httpDate(std::int64_t unixTime)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t time = static_cast<std::time_t>(unixTime);
    std::tm utc{};
    // tm_wday counts from 0 for Sunday and tm_mon from 0 for January, so both index the tables
    // directly. Unix time 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
    gmtime_r(&time, &utc);
    // The text is 29 characters for four-digit years; snprintf truncates rather than overrun the
    // buffer.
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
        months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

ObjectStorageClient::ObjectStorageClient(std::string endpoint, std::string accessKeyId, std::string accessKeySecret)
    : endpoint_(std::move(endpoint)), accessKeyId_(std::move(accessKeyId)), accessKeySecret_(std::move(accessKeySecret))
{
}

std::string ObjectStorageClient::authorization(std::string_view verb, std::string_view contentMD5,
    std::string_view contentType, std::string_view date, std::string_view resource) const
{
    std::string canonical;
    // Verb, MD5, type and date each end with a newline; the resource comes last, with none.
    // putObject signs the same date, MD5 and type that it sends as headers.
    canonical.append(verb).append("\n").append(contentMD5).append("\n").append(contentType).append("\n");
    canonical.append(date).append("\n").append(resource);
    return "OSS " + accessKeyId_ + ":" + base64Encode(hmacSha1(accessKeySecret_, canonical));
}

Cancellable ObjectStorageClient::putObject(const std::string& bucket, const std::string& key, std::string bytes,
    Completion completion, Progress progress, DispatchQueue* queue)
{
    auto upload = std::make_shared<Upload>();
    upload->queue = queue;
    using namespace std::chrono;
    // One timestamp serves both the Date header and the signature.
    std::string date = httpDate(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
    // Hashed before the bytes are moved into the transfer body.
    std::string contentMD5 = base64Encode(md5(bytes));

    Transfer transfer;
    transfer.method = "PUT";
    // The key keeps "/" unescaped so that nested keys stay path segments; in the bucket it is
    // escaped. The signed resource uses the unescaped names.
    transfer.url = endpoint_ + "/" + percentEscape(bucket, "-_.~") + "/" + percentEscape(key, "-_.~/");
    transfer.headers = {
        {"Date", date},
        {"Content-Type", kContentType},
        {"Content-MD5", contentMD5},
        {"Authorization", authorization("PUT", contentMD5, kContentType, date, "/" + bucket + "/" + key)},
    };
    transfer.body = std::move(bytes);
    transfer.timeoutSeconds = kTimeoutSeconds;
    // The store's answer is bounded like any other the app takes.
    transfer.maxBodyBytes = kDefaultMaximumBodyBytes;
    // Set only when asked for, since TransferJob turns on curl's progress callback only when
    // transfer.progress is set.
    if (progress) {
        transfer.progress = [upload, progress = std::move(progress)](std::uint64_t sent, std::uint64_t total) {
            deliver(upload, [progress, sent, total] { progress(sent, total); });
        };
    }

    TransferWorker::Id id =
        worker_->start(std::move(transfer), [upload, completion = std::move(completion)](TransferResult result) {
            // With no completion, the result is simply dropped.
            if (!completion)
                return;
            std::optional<Error> error;
            // Any curl failure or any status outside 200–299 is an error. For example, curlCode 0
            // with status 404 goes to uploadError and becomes a refusal.
            if (result.curlCode != 0 || result.status < 200 || result.status > 299)
                error = uploadError(result);
            deliver(upload, [completion, error] { completion(error); });
        });
    std::weak_ptr<Upload> pending = upload;
    std::weak_ptr<TransferWorker> worker = worker_;
    // Cancelling marks the Upload first, so callbacks already queued are dropped, then asks the
    // worker to drop the transfer if the worker still exists.
    return Cancellable(pending, [pending, worker, id] {
        if (auto upload = pending.lock())
            upload->cancelled = true;
        if (auto alive = worker.lock())
            alive->cancel(id);
    });
}

} // namespace kit
