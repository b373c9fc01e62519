#pragma once
// A write the user started (a sign-in, a send, a save, a follow, a delete): one of its kind at a
// time, so a second tap sends nothing, and it runs to its end even when its screen has gone, so the
// service gets it once and what its answer does beyond the screen (the session, the user record, the
// spinner it ends) still happens. Callbacks that touch the screen hold it weakly (kit::bindWeak) and
// do nothing once it is gone. Copies share the slot. Main thread only.
#include "app/Library/NetManager/DDNetManager.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

class DDWriteRequest {
public:
    // A kind whose every start carries something new of the user's (a chat's texts and pictures, a
    // profile's fields): one is out at a time, and one started meanwhile waits its turn, so each is
    // sent once, in the order the user started them, and none is dropped.
    struct InTurn {};

    DDWriteRequest() = default;
    explicit DDWriteRequest(InTurn) { slot_->inTurn = true; }

    bool isSending() const { return slot_->out || !slot_->waiting.empty(); }

    // Sends through DDNetManager unless a write of this slot is out (then false and nothing is
    // sent; in turn, it waits and goes once the one before has ended). The slot is free again
    // before either callback runs.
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
    using Start = std::function<void(std::function<void()> done)>;
    struct Slot {
        bool inTurn = false;
        bool out = false;
        std::deque<Start> waiting;
    };

    // Runs `start` with what frees the slot, now when the slot is free, later when it waits its
    // turn; false when it can do neither.
    bool whenFree(Start start);
    static std::function<void()> claim(const std::shared_ptr<Slot>& slot);
    // The request of a claimed write; `done` runs before either callback.
    static void post(std::function<void()> done, const std::string& path, const kit::Value& parameters,
        DDNetManager::Success success, DDNetManager::Failure failure);

    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};
