/*
 * Keeps the home feed in user defaults under kKey. load reads and unarchives it on the calling
 * thread. save archives on the caller's thread and hands only the bytes to a serial queue.
 * waitForWrites blocks until that queue has run every earlier write.
 */
#include "app/questions/Home/DDHomeFeedStore.h"

#include "app/questions/Model/DDHomeModel.h"
#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Value.h"

#include <future>

DDHomeFeedStore::DDHomeFeedStore() : queue_(kit::DispatchQueue::serial(kKey))
{
}

DDHomeFeedStore::~DDHomeFeedStore() = default;

std::shared_ptr<DDHomeModel> DDHomeFeedStore::load()
{
    auto stored = kit::UserDefaults::standard().get(kKey);
    if (!stored)
        return std::make_shared<DDHomeModel>();
    auto model = TLModel::unarchive<DDHomeModel>(*stored);
    if (!model) {
        // A damaged record costs the feed shown before the first answer, nothing more.
        kit::log::warn("the stored home feed cannot be read back; starting empty");
        return std::make_shared<DDHomeModel>();
    }
    return model;
}

void DDHomeFeedStore::save(const DDHomeModel& model)
{
    queue_->async([archived = model.archive()] { kit::UserDefaults::standard().set(kKey, archived); });
}

void DDHomeFeedStore::waitForWrites()
{
    std::promise<void> done;
    // The serial queue runs this only after every save queued before it, so setting the promise
    // marks them all as written.
    queue_->async([&done] { done.set_value(); });
    done.get_future().wait();
}
