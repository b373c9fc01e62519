#include "app/Library/NetManager/DDWriteRequest.h"

#include "kit/foundation/Value.h"

std::function<void()> DDWriteRequest::claim()
{
    if (*sending_)
        return {};
    *sending_ = true;
    return [sending = sending_] { *sending = false; };
}

bool DDWriteRequest::send(
    const std::string& path, const kit::Value& parameters, DDNetManager::Success success, DDNetManager::Failure failure)
{
    auto done = claim();
    if (!done)
        return false;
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
    return true;
}
