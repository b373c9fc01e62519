#pragma once
// Loads pictures by address: from the cache when it has them, else by a GET through kit/net, then
// keeps them in the cache. Loads of one address at the same time share one download. A viewer's load
// that comes while a tile's is under way waits for it, then decodes the copy on disk for the screen:
// the tile's picture is too small for it, and a tile's load fails the viewer's with it. An
// address whose download failed (a bad status, bytes that are no picture) is not tried again unless
// asked. Progress and completions come on the main loop, always in a later turn than the call. A
// download and its decode hold their bytes in the cache's PictureWork: the download pauses until
// they are granted. Main loop only.
#include "kit/foundation/Cancellable.h"
#include "kit/foundation/Error.h"
#include "kit/graphics/Image.h"
#include "kit/imagecache/ImageCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {

// Combine with |.
struct ImageLoadOptions {
    enum : unsigned {
        None = 0,
        RetryFailed = 1 << 0, // try an address again even though it failed before
        LowPriority = 1 << 1, // wait behind the other downloads for a free slot
        Tile = 1 << 2, // shown no longer than a third of the screen's width: decoded for that, not the viewer
    };
};

// The loader's own refusals: bytes that are no picture, an address that failed before.
inline constexpr const char* kImageLoaderErrorDomain = "kit.imageloader";

class ImageLoader {
public:
    // Bytes received so far and expected in all (-1 while the length is unknown).
    using Progress = std::function<void(std::int64_t received, std::int64_t expected)>;
    // A picture, or none with the error; where it came from; the address asked for.
    using Completion = std::function<void(
        ImagePtr image, const std::optional<Error>& error, ImageCacheType from, const std::string& url)>;

    static constexpr int defaultMaxConcurrentDownloads = 6;

    // Over ImageCache::shared().
    static ImageLoader& shared();

    // The cache must outlive the loader.
    explicit ImageLoader(ImageCache& cache, int maxConcurrentDownloads = defaultMaxConcurrentDownloads);
    // Drops every load under way; their completions never run.
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // Cancelling or dropping the token stops the load: its progress and completion do not run
    // afterwards, and the download stops once no load wants it any more. Spent once the loader goes.
    [[nodiscard]] Cancellable load(const std::string& url, unsigned options, Progress progress, Completion completion);
    // Whether some load of the address is still looking in the cache, waiting or downloading.
    bool isLoading(const std::string& url) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace kit
