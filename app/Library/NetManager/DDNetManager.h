#pragma once
// The one client of the service: form POSTs, the response envelope ("errNo", "errmsg"), the device
// cookies, and picture upload to the object store. Every request and upload answers a token:
// cancelling or dropping it means neither callback runs; detach() it to let the work finish regardless.
#include "app/Library/Model/TLModel.h"
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/ValueFwd.h"
#include "kit/net/FormEncoding.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class DispatchQueue;
class HttpClient;
class Image;
class ObjectStorageClient;
} // namespace kit

class DDNetManager {
public:
    using Success = std::function<void(const kit::Value&)>;
    using Failure = std::function<void(const kit::Error&)>;
    using KeySuccess = std::function<void(const std::string&)>;
    using Progress = std::function<void(std::uint64_t sent, std::uint64_t total)>;
    template <class M> using ModelSuccess = std::function<void(std::shared_ptr<M>)>;
    template <class M> using ArraySuccess = std::function<void(std::vector<std::shared_ptr<M>>)>;

    // Made on first use: subscribes to "kNotificatinLogoutSuccess" and writes the device cookies.
    static DDNetManager& sharedInstance();

    // Success receives the payload: the answer without "errNo" and "errmsg". Callbacks run on the
    // main loop; either may be empty.
    [[nodiscard]] static kit::Cancellable requestWithPath(
        const std::string& path, const kit::Value& parameters, Success success, Failure failure);
    // The same with the form encoded beforehand (a large one, off the main loop).
    [[nodiscard]] static kit::Cancellable requestWithPath(
        const std::string& path, kit::FormBody form, Success success, Failure failure);
    // The one-model variant without a model class: the payload goes to success unchanged.
    [[nodiscard]] static kit::Cancellable requestWithPath(const std::string& path, const kit::Value& parameters,
        std::nullptr_t responseClass, Success success, Failure failure);

    // Success receives one M mapped from the payload; an unmappable payload fails with -1
    // "本地数据解析错误!".
    template <class M>
    [[nodiscard]] static kit::Cancellable requestWithPath(
        const std::string& path, const kit::Value& parameters, ModelSuccess<M> success, Failure failure);
    // Success receives the models mapped from the array under `arrayKey`; a missing key, a value that
    // is not an array or an unmappable element fails with -1 "本地数据解析错误!".
    template <class M>
    [[nodiscard]] static kit::Cancellable requestWithPath(const std::string& path, const kit::Value& parameters,
        const std::string& arrayKey, ArraySuccess<M> success, Failure failure);

    // JPEG (quality 1.0) to the object store under the lower-case hex MD5 of its bytes; success
    // receives that key. The callbacks deliberately run off the main loop, one at a time, on the
    // manager's upload queue: callers that touch views hop back to the main loop themselves. The
    // picture is shared, not copied, and must not be null.
    [[nodiscard]] static kit::Cancellable uploadImageWithImage(
        std::shared_ptr<const kit::Image> image, KeySuccess success, Failure failure);
    // The same, success receiving {"pid": key}.
    [[nodiscard]] kit::Cancellable uploadImageWithImage(
        std::shared_ptr<const kit::Image> image, Success success, Failure failure, Progress progressBlock);

    // Receives the payload to keep: the model variants move its texts into the models.
    using Payload = std::function<void(kit::Value&)>;

    // The road every request variant shares.
    [[nodiscard]] kit::Cancellable finalPostWithPath(
        const std::string& path, const kit::Value& parameters, Payload success, Failure failure);
    [[nodiscard]] kit::Cancellable finalPostWithPath(
        const std::string& path, kit::FormBody form, Payload success, Failure failure);
    void setUpCommonCookie();
    void logoutSuccessNotification();

    ~DDNetManager();

private:
    DDNetManager();
    static void failMapping(const Failure& failure);
    // The value under the key when it is there, else nullptr.
    static kit::Value* valueForKey(kit::Value& payload, const std::string& key);

    kit::ObjectStorageClient& storageClient();

    std::once_flag storageOnce_;
    std::unique_ptr<kit::ObjectStorageClient> storage_;
    std::shared_ptr<kit::DispatchQueue> uploadQueue_;
    // The service's client: what the phone says about itself is read once, with the device cookies.
    std::unique_ptr<kit::HttpClient> client_;
    kit::Cancellable logoutSubscription_;
};

template <class M>
kit::Cancellable DDNetManager::requestWithPath(
    const std::string& path, const kit::Value& parameters, ModelSuccess<M> success, Failure failure)
{
    return sharedInstance().finalPostWithPath(
        path, parameters,
        [success = std::move(success), failure](kit::Value& payload) {
            auto model = TLModel::modelOfClass<M>(std::move(payload));
            if (!model)
                return failMapping(failure);
            if (success)
                success(std::move(model));
        },
        failure);
}

template <class M>
kit::Cancellable DDNetManager::requestWithPath(const std::string& path, const kit::Value& parameters,
    const std::string& arrayKey, ArraySuccess<M> success, Failure failure)
{
    return sharedInstance().finalPostWithPath(
        path, parameters,
        [arrayKey, success = std::move(success), failure](kit::Value& payload) {
            kit::Value* array = valueForKey(payload, arrayKey);
            auto models = array ? TLModel::modelsOfClass<M>(std::move(*array)) : std::nullopt;
            if (!models)
                return failMapping(failure);
            if (success)
                success(std::move(*models));
        },
        failure);
}
