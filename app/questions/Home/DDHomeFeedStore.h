#pragma once
// The stored feed under "homeListModle": read once, written after every change. The archive is made
// on the main thread and only its bytes go to the background writer, so the writer never reads a list
// the screen is changing; writes land in the order they were asked for.
#include "kit/foundation/ValueFwd.h"

#include <memory>

namespace kit {
class DispatchQueue;
}
class DDHomeModel;

class DDHomeFeedStore {
public:
    static constexpr const char* kKey = "homeListModle";

    DDHomeFeedStore();
    // Finishes the writes already asked for.
    ~DDHomeFeedStore();

    // The stored feed; an empty one when nothing is stored or what is stored cannot be read back.
    static std::shared_ptr<DDHomeModel> load();
    void save(const DDHomeModel& model);
    // Returns once every write asked for so far is in the store.
    void waitForWrites();

private:
    std::shared_ptr<kit::DispatchQueue> queue_;
};
