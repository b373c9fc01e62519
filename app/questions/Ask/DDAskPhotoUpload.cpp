#include "app/questions/Ask/DDAskPhotoUpload.h"

#include "app/Library/NetManager/DDNetManager.h"
#include "kit/foundation/RunLoop.h"

#include <utility>

std::shared_ptr<DDAskPhotoUpload> DDAskPhotoUpload::start(const std::vector<kit::ImagePtr>& images, Completion completion)
{
    std::shared_ptr<DDAskPhotoUpload> upload(new DDAskPhotoUpload(images.size(), std::move(completion)));
    std::weak_ptr<DDAskPhotoUpload> weak = upload;
    for (const auto& image : images) {
        if (!image) {
            upload->answer(nullptr);
            continue;
        }
        upload->uploads_.push_back(DDNetManager::uploadImageWithImage(
            image,
            [weak](const std::string& key) {
                if (auto self = weak.lock())
                    self->answer(&key);
            },
            [weak](const kit::Error&) {
                if (auto self = weak.lock())
                    self->answer(nullptr);
            }));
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
    if (++answered_ < count_)
        return;
    std::weak_ptr<DDAskPhotoUpload> weak = weak_from_this();
    // The token belongs to this object, so dropping it before the turn comes stops the completion.
    finishing_ = kit::dispatchAsyncMain([weak] {
        if (auto self = weak.lock())
            self->finish();
    });
}

void DDAskPhotoUpload::finish()
{
    Result result;
    {
        std::lock_guard lock(mutex_);
        result = result_;
    }
    if (auto completion = std::exchange(completion_, {}))
        completion(result);
}
