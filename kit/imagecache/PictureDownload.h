#pragma once
// What one picture's download holds in the picture work account: its first bytes from the room for
// headers, then, once they show what the picture will cost, its whole body and decode in one grant.
// Its gate pauses the download whenever the next piece is not yet covered. Any thread.
#include "kit/imagecache/PictureBudget.h"
#include "kit/imagecache/PictureWork.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace kit {

class PictureDownload : public std::enable_shared_from_this<PictureDownload> {
public:
    // Decoded for the place the picture is shown; a body of unknown length is taken to be as long as
    // maximumBodyBytes, the most the client reads.
    PictureDownload(PictureWork& work, PictureBudget budget, PictureFit fit, std::int64_t maximumBodyBytes);

    // The pixels the picture of that header is decoded within.
    std::int64_t pixelsFor(const Image::Header& header) const;
    ~PictureDownload();
    PictureDownload(const PictureDownload&) = delete;
    PictureDownload& operator=(const PictureDownload&) = delete;

    // The download's gate (HttpClient::BodyGate).
    bool mayTake(std::string_view body, std::size_t piece, std::int64_t expected, const std::function<void()>& resume);
    // With the whole body in and its header read: the grant for the body and its decode, handed to
    // `granted` once held (at once when it is, else on the thread that made room). Dropping the
    // download drops an ask still waiting.
    void whenWhole(std::int64_t bodyBytes, const Image::Header& header, PictureWork::Granted granted);

private:
    void ask(std::int64_t bytes, bool forHeader);
    void granted(PictureWork::Grant grant, bool forHeader);

    PictureWork& work_;
    PictureBudget budget_;
    PictureFit fit_;
    std::int64_t maximumBodyBytes_;

    std::mutex mutex_;
    PictureWork::Grant header_, whole_;
    std::int64_t allowed_ = 0; // body bytes the grants cover
    bool waiting_ = false;
    Cancellable asking_;
    std::function<void()> resume_;
    PictureWork::Granted whenGranted_; // the whole body's
};

} // namespace kit
