/*
 * Starts one upload per image and counts the answers under a mutex. answer stores a key or counts
 * a failure. The last answer schedules finish on the main loop, which hands a copy of the result
 * to the completion once.
 */
#include "app/questions/Ask/DDAskPhotoUpload.h"

#include "app/Library/NetManager/DDNetManager.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"

#include <utility>

std::shared_ptr<DDAskPhotoUpload> DDAskPhotoUpload::start(
    const std::vector<kit::ImagePtr>& images, Completion completion)
{
    std::shared_ptr<DDAskPhotoUpload> upload(new DDAskPhotoUpload(images.size(), std::move(completion)));
    for (const auto& image : images) {
        // A null image counts as failed at once, so answered_ can still reach count_.
        if (!image) {
            upload->answer(nullptr);
            continue;
        }
        upload->uploads_.push_back(DDNetManager::uploadImageWithImage(image,
            kit::bindWeak(upload.get(), [](DDAskPhotoUpload& self, const std::string& key) { self.answer(&key); }),
            kit::bindWeak(upload.get(), [](DDAskPhotoUpload& self, const kit::Error&) { self.answer(nullptr); })));
    }
    return upload;
}

std::size_t DDAskPhotoUpload::answered() const
{
    std::lock_guard lock(mutex_);
    return answered_;
}

void DDAskPhotoUpload::answer(const std::string* key)
{
    std::lock_guard lock(mutex_);
    if (key)
        result_.keys.push_back(*key);
    else
        ++result_.failed;
    // With three images, the third answer brings answered_ to 3 and schedules finish; the earlier
    // answers return here. With no images no answer comes, so finish is never scheduled.
    if (++answered_ < count_)
        return;
    // The token belongs to this object, so dropping it before the turn comes stops the completion.
    finishing_ = kit::dispatchAsyncMain(kit::weakCallback(this, &DDAskPhotoUpload::finish));
}

void DDAskPhotoUpload::finish()
{
    Result result;
    {
        std::lock_guard lock(mutex_);
        result = result_;
    }
    // Exchanging empties completion_, so the completion runs at most once.
    if (auto completion = std::exchange(completion_, {}))
        completion(result);
}
