#include "kit/net/TransferJob.h"

#include "kit/foundation/AsciiCase.h"
#include "kit/foundation/LargePages.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <mutex>

namespace kit {
namespace {

std::string trimmed(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

constexpr std::size_t reservedPast = std::size_t(1) << 20;

size_t onBody(char* data, size_t size, size_t count, void* self)
{
    auto* job = static_cast<TransferJob*>(self);
    // An answer without a length (or lying about it) is stopped once it passes the limit.
    const std::int64_t limit = job->transfer.maxBodyBytes;
    if (limit > 0 && static_cast<std::int64_t>(job->result.body.size() + size * count) > limit) {
        job->bodyTooLong = true;
        return 0;
    }
    curl_off_t expected = -1;
    curl_easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    if (job->transfer.mayTake && !job->transfer.mayTake(job->result.body, size * count, expected))
        return CURL_WRITEFUNC_PAUSE; // curl hands the same piece again once resumed
    std::string& body = job->result.body;
    // A long body of announced length, within a limit, takes its room once instead of doubling (and
    // copying) its way there. Only past its first megabyte: a gated download (a picture) holds its
    // whole grant by then.
    if (body.size() >= reservedPast && limit > 0 && expected > std::int64_t(body.capacity()) && expected <= limit) {
        body.reserve(std::size_t(expected));
        adviseLargePages(body.data() + body.size(), body.capacity() - body.size());
    }
    body.append(data, size * count);
    if (job->transfer.downloadProgress)
        job->transfer.downloadProgress(static_cast<std::int64_t>(job->result.body.size()), expected);
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* self)
{
    auto& result = static_cast<TransferJob*>(self)->result;
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        result.headers.clear(); // a new answer (after "100 Continue") starts its own headers
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        result.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }
    return size * count;
}

int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto& progress = static_cast<TransferJob*>(self)->transfer.progress;
    if (progress && uploadTotal > 0)
        progress(static_cast<std::uint64_t>(uploaded), static_cast<std::uint64_t>(uploadTotal));
    return 0;
}

} // namespace

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // curl would have OpenSSL load every error text it has, about half a megabyte resident at
        // every start. Nothing reads them: failures are told by curl's own texts. Nor does OpenSSL
        // free its tables at exit, which only paged its code back in for a process that is ending.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_NO_ATEXIT, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    });
}

std::string TransferResult::header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringAsciiCase(key, name))
            return value;
    }
    return {};
}

TransferJob::TransferJob(Transfer transfer, Transfers::Completion completion)
    : transfer(std::move(transfer)), completion(std::move(completion))
{
}

TransferJob::~TransferJob()
{
    if (easy)
        curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
}

void TransferJob::prepare()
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
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    if (transfer.progress) {
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    }
    // An announced length over the limit is refused before any of the body is read.
    if (transfer.maxBodyBytes > 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodyBytes));
    if (transfer.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.timeoutSeconds * 1000));
}

void TransferJob::complete(CURLcode code)
{
    if (bodyTooLong) {
        code = CURLE_FILESIZE_EXCEEDED;
        result.body = {};
    }
    result.curlCode = code;
    if (code != CURLE_OK)
        result.curlMessage = curl_easy_strerror(code);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    if (completion)
        completion(std::move(result));
}

} // namespace kit
