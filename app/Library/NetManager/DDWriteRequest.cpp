/*
 * Lets one write per shared slot be out at a time. claim marks the slot out and returns a release
 * function. When that function runs, it frees the slot and hands it straight to the oldest waiting
 * start, if there is one. send and uploadThenSend go through whenFree. post runs the release
 * before either callback, so a callback already sees the slot free or passed on.
 */
#include "app/Library/NetManager/DDWriteRequest.h"

#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Value.h"

std::function<void()> DDWriteRequest::claim()
{
    return claim(slot_);
}

std::function<void()> DDWriteRequest::claim(const std::shared_ptr<Slot>& slot)
{
    // While a write is out, the empty function tells the caller that nothing was claimed.
    if (slot->out)
        return {};
    slot->out = true;
    // The release holds the shared slot itself, so it still works after every DDWriteRequest copy
    // is gone.
    return [slot] {
        slot->out = false;
        if (slot->waiting.empty())
            return;
        // The next start gets a fresh claim at once, so no new tap can slip in ahead of the queue.
        auto next = std::move(slot->waiting.front());
        slot->waiting.pop_front();
        next(claim(slot));
    };
}

bool DDWriteRequest::whenFree(Start start)
{
    if (auto done = claim(slot_)) {
        start(std::move(done));
        return true;
    }
    // A slot that is not in turn drops the second tap: false is returned and nothing is queued.
    if (!slot_->inTurn)
        return false;
    slot_->waiting.push_back(std::move(start));
    return true;
}

bool DDWriteRequest::send(
    const std::string& path, const kit::Value& parameters, DDNetManager::Success success, DDNetManager::Failure failure)
{
    // The path and parameters are copied because a queued start may run after the caller's
    // references have ended.
    return whenFree([path, parameters, success = std::move(success), failure = std::move(failure)](
                        std::function<void()> done) { post(std::move(done), path, parameters, success, failure); });
}

bool DDWriteRequest::uploadThenSend(const std::shared_ptr<const kit::Image>& image, const std::string& path,
    std::function<kit::Value(const std::string& key)> parameters, DDNetManager::Success success,
    DDNetManager::Failure failure)
{
    return whenFree([image, path, parameters = std::move(parameters), success = std::move(success),
                        failure = std::move(failure)](std::function<void()> done) {
        // The slot is released before the failure is reported, matching post.
        auto failed = [done, failure](const kit::Error& error) {
            done();
            if (failure)
                failure(error);
        };
        // The slot's release travels into the request, so the slot stays out from the upload
        // through to the request's answer.
        auto sendKey = [done, path, parameters, success, failure](
                           const std::string& key) { post(done, path, parameters(key), success, failure); };
        // The upload answers on its own queue: each answer hops to the main loop.
        DDNetManager::uploadImageWithImage(
            image,
            [sendKey](const std::string& key) { kit::dispatchAsyncMain([sendKey, key] { sendKey(key); }).detach(); },
            [failed](const kit::Error& error) { kit::dispatchAsyncMain([failed, error] { failed(error); }).detach(); })
            .detach();
    });
}

void DDWriteRequest::post(std::function<void()> done, const std::string& path, const kit::Value& parameters,
    DDNetManager::Success success, DDNetManager::Failure failure)
{
    // The token is detached so that the request runs to its end even after the screen that started
    // it has gone.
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
