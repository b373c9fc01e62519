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
    // A kind the user may start again while one is out, each shown on its own (a chat's pictures,
    // each in its own row): every one still runs to its end and is sent once.
    struct SeveralAtOnce {};

    DDWriteRequest() = default;
    explicit DDWriteRequest(SeveralAtOnce) : several_(true) {}

    bool isSending() const { return *out_ > 0; }

    // Sends through DDNetManager unless a write of this slot is out (then false and nothing is
    // sent). The slot is free again before either callback runs.
    bool send(const std::string& path, const kit::Value& parameters, DDNetManager::Success success,
        DDNetManager::Failure failure);

    // The same for a picture: it goes up to the object store, then the request goes with the
    // parameters made from its key. A failed upload sends nothing and goes to `failure`; both
    // callbacks run on the main loop.
    bool uploadThenSend(const std::shared_ptr<const kit::Image>& image, const std::string& path,
        std::function<kit::Value(const std::string& key)> parameters, DDNetManager::Success success,
        DDNetManager::Failure failure);

    // For a write of another shape (a gate, then several uploads, then a request): takes the slot
    // and answers what frees it, to be called once the write has ended however it ended (it may run
    // after the screen has gone); an empty function while a write is out. The caller lets the
    // write's tokens run to their end (kit::Cancellable::detach).
    std::function<void()> claim();

private:
    // The request of a claimed write; `done` runs before either callback.
    static void post(std::function<void()> done, const std::string& path, const kit::Value& parameters,
        DDNetManager::Success success, DDNetManager::Failure failure);

    bool several_ = false;
    std::shared_ptr<int> out_ = std::make_shared<int>(0);
};
