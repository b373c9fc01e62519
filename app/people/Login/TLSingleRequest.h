#pragma once
// One request of a form at a time: while one is out, another tap on the form's button sends nothing,
// so two quick taps never register or sign in twice. Main thread only.
#include "app/Library/NetManager/DDNetManager.h"

#include <memory>
#include <string>

class TLSingleRequest {
public:
    bool isSending() const { return *sending_; }
    // Sends through DDNetManager unless a request is out (then false and nothing is sent). The token
    // goes into the bag; the slot is free again before either callback runs.
    bool send(kit::CancellableBag& bag, const std::string& path, const kit::Value& parameters,
        DDNetManager::Success success, DDNetManager::Failure failure);

private:
    std::shared_ptr<bool> sending_ = std::make_shared<bool>(false);
};
