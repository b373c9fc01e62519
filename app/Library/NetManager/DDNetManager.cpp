/*
 * Sends every service request as a form POST to the base URL through one shared client, and checks
 * each answer's envelope. An errNo of 0 hands the rest of the object to the success callback;
 * anything else becomes an error in the service's domain. The shared manager sets the common
 * cookies and client headers once, when it is built, and empties the response cache on sign-out.
 * It uploads pictures to the object store on a serial queue, as JPEGs named by their MD5, and
 * returns a handle that can cancel before or during the upload.
 */
#include "app/Library/NetManager/DDNetManager.h"

#include "app/Library/Model/TLNumbers.h"
#include "app/Library/NetManager/DDCookieManager.h"
#include "app/Library/NetManager/DDLogoutNotification.h"
#include "app/Library/NetManager/DDSettings.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Settings.h"
#include "kit/foundation/SharedState.h"
#include "kit/foundation/Value.h"
#include "kit/graphics/Image.h"
#include "kit/net/Digest.h"
#include "kit/net/HttpClient.h"
#include "kit/net/ObjectStorageClient.h"
#include "kit/net/URLCache.h"

namespace {

// Failure callbacks may be empty, in which case the error is dropped.
void fail(const DDNetManager::Failure& failure, const kit::Error& error)
{
    if (failure)
        failure(error);
}

// The answer, checked against the service's envelope ("errNo", "errmsg").
void readEnvelope(kit::HttpResponse response, const std::optional<kit::Error>& error,
    const DDNetManager::Payload& success, const DDNetManager::Failure& failure)
{
    // A transport error reaches the caller unchanged.
    if (error)
        return fail(failure, *error);
    // A body that is not JSON, or is JSON but not an object, fails with a fixed message and code
    // -1.
    if (!response.json || !response.json->is_object())
        return fail(failure, NSError::dd_errorWithReason("数据格式错误", -1));

    kit::Value& answer = *response.json;
    // The platform's integer value, as the models read numbers: "0" and "abc" are 0; null has none.
    std::optional<std::int64_t> errNo;
    if (auto it = answer.find("errNo"); it != answer.end())
        errNo = TLNumbers::jsonInteger(*it);
    // errNo is optional, and a missing or null errNo never equals 0, so it fails. "0", 0, 0.7 and
    // false all read 0 and pass.
    if (errNo == 0) {
        // The envelope keys are removed so that success sees only the payload.
        answer.erase("errNo");
        answer.erase("errmsg");
        if (success)
            success(answer);
        return;
    }
    auto errmsg = answer.find("errmsg");
    // A missing errNo gives code 0. errmsg is read as text, so a numeric 5 becomes "5", and a
    // missing one becomes "".
    fail(failure,
        kit::Error{
            NSError::kDDErrorDomain, errNo.value_or(0), errmsg == answer.end() ? "" : TLNumbers::jsonText(*errmsg)});
}

} // namespace

DDNetManager& DDNetManager::sharedInstance()
{
    // Its object store's address and keys are read on first use, from the settings of the moment.
    static kit::Remade<DDNetManager> manager([] { return std::unique_ptr<DDNetManager>(new DDNetManager()); });
    return manager.get();
}

DDNetManager::DDNetManager()
    : uploadQueue_(kit::DispatchQueue::serial("DDNetManager.upload")), client_(std::make_unique<kit::HttpClient>())
{
    // On every sign-out notification the response cache is emptied.
    logoutSubscription_ = kit::NotificationCenter::defaultCenter().addObserver(
        kNotificatinLogoutSuccess, [this](const kit::Notification&) { logoutSuccessNotification(); });
    // The cookies are set before the client sends anything.
    setUpCommonCookie();
    client_->setAcceptableContentTypes({"text/html"});
    client_->setHeader("Accept-Language", kit::acceptLanguageHeader(DDSettings::preferredLanguages()));
    client_->setHeader("User-Agent",
        kit::userAgentHeader(DDSettings::executableName(), DDSettings::appBuildVersion(), DDSettings::deviceModel(),
            DDSettings::systemVersion(), DDSettings::screenScale()));
}

DDNetManager::~DDNetManager() = default;

void DDNetManager::setUpCommonCookie()
{
    auto& cookies = DDCookieManager::sharedInstance();
    // An empty value, such as an unavailable advertising identifier, writes nothing, because
    // setCookieWithName returns early.
    cookies.setCookieWithName("fr", "ios");
    cookies.setCookieWithName("sys", DDSettings::systemVersion());
    cookies.setCookieWithName("ver", DDSettings::appShortVersion());
    cookies.setCookieWithName("aid", DDSettings::advertisingIdentifier());
}

void DDNetManager::logoutSuccessNotification()
{
    // No cached answer from the signed-out session is served afterwards.
    kit::URLCache::shared().removeAll();
}

kit::Cancellable DDNetManager::requestWithPath(
    const std::string& path, const kit::Value& parameters, Success success, Failure failure)
{
    // The static entry points all go through the shared instance.
    return sharedInstance().finalPostWithPath(path, parameters, std::move(success), std::move(failure));
}

kit::Cancellable DDNetManager::requestWithPath(
    const std::string& path, kit::FormBody form, Success success, Failure failure)
{
    return sharedInstance().finalPostWithPath(path, std::move(form), std::move(success), std::move(failure));
}

// The nullptr overload behaves exactly like the first one.
kit::Cancellable DDNetManager::requestWithPath(
    const std::string& path, const kit::Value& parameters, std::nullptr_t, Success success, Failure failure)
{
    return sharedInstance().finalPostWithPath(path, parameters, std::move(success), std::move(failure));
}

kit::Cancellable DDNetManager::finalPostWithPath(
    const std::string& path, const kit::Value& parameters, Payload success, Failure failure)
{
    // Parameters are form-encoded, so both kinds of body share one sending path.
    return finalPostWithPath(path, kit::FormBody::encode(parameters), std::move(success), std::move(failure));
}

kit::Cancellable DDNetManager::finalPostWithPath(
    const std::string& path, kit::FormBody form, Payload success, Failure failure)
{
    // The client holds only its settings: nothing is queued or retried between requests.
    return client_->post(DDSettings::baseURL() + path, std::move(form),
        [success = std::move(success), failure = std::move(failure)](kit::HttpResponse response,
            const std::optional<kit::Error>& error) { readEnvelope(std::move(response), error, success, failure); });
}

void DDNetManager::failMapping(const Failure& failure)
{
    fail(failure, NSError::dd_errorWithReason("本地数据解析错误!", -1));
}

// Returns a pointer into payload that is valid only while payload is unchanged. nlohmann's find
// gives end() for a non-object, so that case yields nullptr as well.
kit::Value* DDNetManager::valueForKey(kit::Value& payload, const std::string& key)
{
    auto it = payload.find(key);
    return it == payload.end() ? nullptr : &*it;
}

kit::ObjectStorageClient& DDNetManager::storageClient()
{
    // Built on the first picture upload from the settings of that moment. Without keys a client is
    // still built, with empty keys.
    std::call_once(storageOnce_, [this] {
        auto keyId = kit::keySetting("oss_access_key_id");
        auto secret = kit::keySetting("oss_access_key_secret");
        if (!keyId || !secret)
            kit::log::warn("keys.json has no object-store key pair; the store will refuse picture uploads");
        storage_ = std::make_unique<kit::ObjectStorageClient>(
            DDSettings::ossEndpoint(), keyId.value_or(""), secret.value_or(""));
    });
    return *storage_;
}

kit::Cancellable DDNetManager::uploadImageWithImage(kit::ImagePtr image, KeySuccess success, Failure failure)
{
    // The answer always holds "pid", since the full overload's success builds {"pid": key}; at()
    // would throw otherwise. No progress callback is passed.
    return sharedInstance().uploadImageWithImage(std::move(image),
        [success = std::move(success)](const kit::Value& answer) {
            if (success)
                success(answer.at("pid").get<std::string>());
        },
        std::move(failure), {});
}

kit::Cancellable DDNetManager::uploadImageWithImage(
    kit::ImagePtr image, Success success, Failure failure, Progress progressBlock)
{
    // The encoding and its digest run on the upload queue as well, so a photo never holds the main
    // loop. The store's token is kept here once the upload has started; it lives until the upload ends.
    struct PendingUpload {
        // The mutex guards cancelled and put between the upload queue and the thread that cancels.
        std::mutex mutex;
        bool cancelled = false;
        kit::Cancellable put;
        ~PendingUpload() { put.detach(); } // an upload that ended or was let go is not cancelled
    };
    auto pending = std::make_shared<PendingUpload>();
    // The task and the put's completion hold pending, which keeps it alive until both have ended;
    // the returned handle holds only a weak reference.
    uploadQueue_->async([this, pending, image = std::move(image), success = std::move(success),
                            failure = std::move(failure), progress = std::move(progressBlock)]() mutable {
        // The picture is encoded at full quality, and the key is the MD5 hex of the bytes, so the
        // same bytes always get the same key.
        std::vector<std::uint8_t> jpeg = image->encodeJPEG(1.0);
        std::string bytes(jpeg.begin(), jpeg.end());
        std::string key = kit::md5Hex(bytes);
        // The lock covers both the check and the assignment of put. A cancel therefore either
        // comes first, and nothing is sent, or finds put set and cancels it.
        std::lock_guard lock(pending->mutex);
        if (pending->cancelled)
            return;
        // The completion captures pending, so the token outlives the queued task until the store
        // answers.
        pending->put = storageClient().putObject(
            DDSettings::ossBucket(), key, std::move(bytes),
            [pending, key, success = std::move(success), failure = std::move(failure)](
                const std::optional<kit::Error>& error) {
                // The store's own error is dropped: every failed upload reads the same to the user.
                if (error)
                    return fail(failure, NSError::dd_errorWithReason("图片上传失败", -123456));
                // Success receives the object key as "pid".
                if (success)
                    success(kit::Value{{"pid", key}});
            },
            std::move(progress), uploadQueue_.get());
    });
    std::weak_ptr<PendingUpload> watched = pending;
    return kit::Cancellable(watched, [watched] {
        // Once every holder has let go of the upload, cancelling does nothing.
        if (auto upload = watched.lock()) {
            std::lock_guard lock(upload->mutex);
            upload->cancelled = true;
            upload->put.cancel();
        }
    });
}
