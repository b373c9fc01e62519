#pragma once
// The one client of the service: form POSTs, the response envelope ("errNo", "errmsg"), the device
// cookies, and picture upload to the object store.
#include "kit/foundation/Error.h"
#include "kit/foundation/ValueFwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace kit {
class Image;
class ObjectStorageClient;
}

class DDNetManager {
public:
    using Success = std::function<void(const kit::Value&)>;
    using Failure = std::function<void(const kit::Error&)>;
    using KeySuccess = std::function<void(const std::string&)>;
    using Progress = std::function<void(std::uint64_t sent, std::uint64_t total)>;

    // Made on first use: subscribes to "kNotificatinLogoutSuccess" and writes the device cookies.
    static DDNetManager& sharedInstance();

    // Success receives the payload: the answer without "errNo" and "errmsg". Callbacks run on the
    // main loop; either may be empty.
    static void requestWithPath(const std::string& path, const kit::Value& parameters, Success success, Failure failure);
    // The one-model variant without a model class: the payload goes to success unchanged.
    static void requestWithPath(const std::string& path, const kit::Value& parameters, std::nullptr_t responseClass,
                                Success success, Failure failure);

    // JPEG (quality 1.0) to the object store under the lower-case hex MD5 of its bytes; success
    // receives that key. Callbacks run on the store client's thread, not the main loop.
    static void uploadImageWithImage(const kit::Image& image, KeySuccess success, Failure failure);
    // The same, success receiving {"pid": key}.
    void uploadImageWithImage(const kit::Image& image, Success success, Failure failure, Progress progressBlock);

    // The road every request variant shares.
    void finalPostWithPath(const std::string& path, const kit::Value& parameters, Success success, Failure failure);
    void setUpCommonCookie();
    void logoutSuccessNotification();

    ~DDNetManager();

private:
    DDNetManager();
    kit::ObjectStorageClient& storageClient();

    std::once_flag storageOnce_;
    std::unique_ptr<kit::ObjectStorageClient> storage_;
};
