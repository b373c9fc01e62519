#include "app/Library/NetManager/DDWriteRequest.h"

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

std::function<void()> DDWriteRequest::claim()
{
    if (*out_ > 0 && !several_)
        return {};
    ++*out_;
    return [out = out_] { --*out; };
}

bool DDWriteRequest::send(
    const std::string& path, const kit::Value& parameters, DDNetManager::Success success, DDNetManager::Failure failure)
{
    auto done = claim();
    if (!done)
        return false;
    post(std::move(done), path, parameters, std::move(success), std::move(failure));
    return true;
}

bool DDWriteRequest::uploadThenSend(const std::shared_ptr<const kit::Image>& image, const std::string& path,
    std::function<kit::Value(const std::string& key)> parameters, DDNetManager::Success success,
    DDNetManager::Failure failure)
{
    auto done = claim();
    if (!done)
        return false;
    auto failed = [done, failure](const kit::Error& error) {
        done();
        if (failure)
            failure(error);
    };
    auto sendKey = [done, path, parameters = std::move(parameters), success = std::move(success),
                       failure = std::move(failure)](
                       const std::string& key) { post(done, path, parameters(key), success, failure); };
    // The upload answers on its own queue: each answer hops to the main loop.
    DDNetManager::uploadImageWithImage(
        image, [sendKey](const std::string& key) { kit::dispatchAsyncMain([sendKey, key] { sendKey(key); }).detach(); },
        [failed](const kit::Error& error) { kit::dispatchAsyncMain([failed, error] { failed(error); }).detach(); })
        .detach();
    return true;
}

void DDWriteRequest::post(std::function<void()> done, const std::string& path, const kit::Value& parameters,
    DDNetManager::Success success, DDNetManager::Failure failure)
{
    DDNetManager::requestWithPath(
        path, parameters,
        [done, success = std::move(success)](const kit::Value& payload) {
            done();
            if (success)
                success(payload);
        },
        [done, failure = std::move(failure)](const kit::Error& error) {
            done();
            if (failure)
                failure(error);
        })
        .detach();
}
