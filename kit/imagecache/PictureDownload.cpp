/*
 * Paces one download against the picture work account. mayTake is the body gate: it first asks the
 * header room for the opening bytes, then, once those bytes can be read as a header, asks for one
 * grant priced for the whole body and its decode. whenWhole trims that grant, or asks for it, once
 * the body is in. ask and granted move every grant in under mutex_, and the callbacks run with the
 * lock let go.
 */
#include "kit/imagecache/PictureDownload.h"

#include <utility>

namespace kit {

PictureDownload::PictureDownload(PictureWork& work, PictureBudget budget, PictureFit fit, std::int64_t maximumBodyBytes)
    : work_(work), budget_(budget), fit_(fit), maximumBodyBytes_(maximumBodyBytes)
{
}

std::int64_t PictureDownload::pixelsFor(const Image::Header& header) const
{
    return budget_.pixelsFor(header.width, header.height, fit_);
}

PictureDownload::~PictureDownload() = default;

bool PictureDownload::mayTake(
    std::string_view body, std::size_t piece, std::int64_t expected, const std::function<void()>& resume)
{
    const std::int64_t needed = std::int64_t(body.size() + piece);
    std::int64_t bytes = 0;
    bool forHeader = false;
    {
        std::lock_guard lock(mutex_);
        // The grants held already cover this piece, so it goes through without asking.
        if (needed <= allowed_)
            return true;
        resume_ = resume;
        // Only one ask runs at a time: a later piece just replaces the resume to call.
        if (waiting_)
            return false;
        waiting_ = true;
        forHeader = !header_ && !whole_;
        if (!forHeader) {
            // Past the first bytes: what they show of the picture prices the whole.
            const Image::Header header =
                Image::readHeader({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()});
            // A body of unknown length is priced at the most the client reads, and never below
            // what is already needed.
            const std::int64_t length = std::max(needed, expected >= 0 ? expected : maximumBodyBytes_);
            bytes = length + decodeCost(header, pixelsFor(header), false);
        }
    }
    ask(bytes, forHeader);
    std::lock_guard lock(mutex_);
    // The grant may have come within ask itself, so the answer is read again.
    return needed <= allowed_;
}

void PictureDownload::whenWhole(std::int64_t bodyBytes, const Image::Header& header, PictureWork::Granted granted)
{
    const std::int64_t needed = bodyBytes + decodeCost(header, pixelsFor(header), true);
    PictureWork::Grant whole;
    {
        std::lock_guard lock(mutex_);
        if (!whole_) {
            whenGranted_ = std::move(granted);
            waiting_ = true;
        } else {
            whole = whole_;
        }
    }
    if (!whole) {
        ask(needed, false);
        return;
    }
    whole.keep(needed); // a header the first bytes did not show was priced at the most
    granted(std::move(whole));
}

void PictureDownload::ask(std::int64_t bytes, bool forHeader)
{
    auto grant = [weak = weak_from_this(), forHeader](PictureWork::Grant grant) {
        // Once the download is gone, the grant is dropped here and its bytes go back.
        if (auto self = weak.lock())
            self->granted(std::move(grant), forHeader);
    };
    Cancellable ticket = forHeader ? work_.askHeader(std::move(grant)) : work_.ask(bytes, std::move(grant));
    std::lock_guard lock(mutex_);
    // The ticket is kept only while the ask still waits, so dropping the download drops it; a
    // grant that came within the ask has already cleared waiting_.
    if (waiting_)
        asking_ = std::move(ticket);
}

void PictureDownload::granted(PictureWork::Grant grant, bool forHeader)
{
    std::function<void()> resume;
    PictureWork::Granted whenGranted;
    PictureWork::Grant header, whole; // the first bytes' room goes back with the lock let go
    {
        std::lock_guard lock(mutex_);
        waiting_ = false;
        asking_.detach();
        if (forHeader) {
            header_ = std::move(grant);
            allowed_ = header_.bytes();
        } else {
            // From here allowed_ counts the whole grant alone, not added to the header's.
            header = std::move(header_);
            whole_ = std::move(grant);
            allowed_ = whole_.bytes();
        }
        resume = std::move(resume_);
        whenGranted = std::move(whenGranted_);
        whole = whole_;
    }
    if (resume)
        resume();
    if (whenGranted)
        whenGranted(std::move(whole));
}

} // namespace kit
