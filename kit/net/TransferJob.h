#pragma once
// One transfer's libcurl easy handle and what it gathers; used by the transfer drivers.
#include "kit/net/Transfer.h"

#include <curl/curl.h>

namespace kit {

struct TransferJob {
    Transfer transfer;
    Transfers::Completion completion;
    TransferResult result;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    bool bodyTooLong = false;

    TransferJob(Transfer transfer, Transfers::Completion completion);
    ~TransferJob();
    TransferJob(const TransferJob&) = delete;
    TransferJob& operator=(const TransferJob&) = delete;

    // Makes the easy handle for the transfer.
    void prepare();
    // Takes curl's outcome into the result and hands it to the completion.
    void complete(CURLcode code);
};

// curl_global_init, once for the process, before the first handle.
void initialiseCurlOnce();

} // namespace kit
