#pragma once
// The photos of one sending, uploaded all at once. The keys gather in the order the uploads
// complete (on the storage client's threads, one at a time under a lock); once every upload has
// answered, the completion runs on the main loop with the keys and the number that failed.
// Dropping the object stops the uploads and the completion.
#include "kit/foundation/Cancellable.h"
#include "kit/graphics/Image.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DDAskPhotoUpload : public std::enable_shared_from_this<DDAskPhotoUpload> {
public:
    struct Result {
        std::vector<std::string> keys; // in the order of completion
        std::size_t failed = 0;
    };
    using Completion = std::function<void(const Result&)>;

    static std::shared_ptr<DDAskPhotoUpload> start(const std::vector<kit::ImagePtr>& images, Completion completion);

    // How many uploads have answered so far, either way.
    std::size_t answered() const;

private:
    explicit DDAskPhotoUpload(std::size_t count, Completion completion)
        : count_(count), completion_(std::move(completion))
    {
    }
    void answer(const std::string* key);
    void finish();

    const std::size_t count_;
    Completion completion_;
    mutable std::mutex mutex_;
    Result result_;
    std::size_t answered_ = 0;
    std::vector<kit::Cancellable> uploads_;
    kit::Cancellable finishing_;
};
