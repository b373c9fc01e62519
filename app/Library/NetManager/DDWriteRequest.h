#pragma once
// A write the user started (a sign-in, a send, a save, a follow, a delete): one of its kind at a
// time, so a second tap sends nothing, and it runs to its end even when its screen has gone, so the
// service gets it once and what its answer does beyond the screen (the session, the user record, the
// spinner it ends) still happens. Callbacks that touch the screen hold it weakly (kit::bindWeak) and
// do nothing once it is gone. Main thread only.
#include "app/Library/NetManager/DDNetManager.h"

#include <functional>
#include <memory>
#include <string>

class DDWriteRequest {
public:
    bool isSending() const { return *sending_; }

    // Sends through DDNetManager unless a write of this slot is out (then false and nothing is
    // sent). The slot is free again before either callback runs.
    bool send(const std::string& path, const kit::Value& parameters, DDNetManager::Success success,
        DDNetManager::Failure failure);

    // For a write of another shape (an upload, then a request): takes the slot and answers what
    // frees it, to be called once the write has ended however it ended (it may run after the screen
    // has gone); an empty function while a write is out. The caller lets the write's tokens run to
    // their end (kit::Cancellable::detach).
    std::function<void()> claim();

private:
    std::shared_ptr<bool> sending_ = std::make_shared<bool>(false);
};
