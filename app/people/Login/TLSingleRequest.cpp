/*
 * Guards a DDNetManager request with a shared flag: send refuses while the flag is set, sets it
 * otherwise, and each callback clears it before calling on.
 */
#include "app/people/Login/TLSingleRequest.h"

#include "kit/foundation/Value.h"

bool TLSingleRequest::send(kit::CancellableBag& bag, const std::string& path, const kit::Value& parameters,
    DDNetManager::Success success, DDNetManager::Failure failure)
{
    if (*sending_)
        return false;
    *sending_ = true;
    bag += DDNetManager::requestWithPath(
        path, parameters,
        [sending = sending_, success = std::move(success)](const kit::Value& payload) {
            *sending = false;
            if (success)
                success(payload);
        },
        [sending = sending_, failure = std::move(failure)](const kit::Error& error) {
            *sending = false;
            if (failure)
                failure(error);
        });
    return true;
}
