#pragma once
// Pictures by key (the address text): decoded ones in memory, their bytes on disk under
// $TILLORA_HOME/ImageCache/. Disk work runs in order on a background queue; answers come on the
// main loop. Main loop only.
#include "kit/graphics/Image.h"
#include "kit/imagecache/PictureBudget.h"
#include "kit/imagecache/PictureWork.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace kit {

class DiskCache;
class DispatchQueue;
class MemoryCache;

enum class ImageCacheType { None, Disk, Memory };

class ImageCache {
public:
    static constexpr std::int64_t defaultMemoryCostLimit = 64LL << 20;
    static constexpr std::int64_t defaultDiskSizeLimit = 256LL << 20;

    // The app's cache, in $TILLORA_HOME/ImageCache.
    static ImageCache& shared();

    explicit ImageCache(std::filesystem::path folder, std::int64_t memoryCostLimit = defaultMemoryCostLimit,
        std::int64_t diskSizeLimit = defaultDiskSizeLimit, PictureBudget budget = PictureBudget::ofScreen(),
        PictureWork& work = PictureWork::shared());
    // Finishes the disk work asked for before it returns.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Pictures read from the disk, and the loader's downloads, are decoded within it (Image::decode).
    const PictureBudget& budget() const { return budget_; }
    // What reading a disk copy holds, and the loader's downloads, are counted in it; it must outlive the cache.
    PictureWork& work() const { return work_; }

    // Memory holds a picture for each place it was decoded for; a tile takes the viewer's too.
    ImagePtr imageFromMemoryCache(const std::string& key, PictureFit fit = PictureFit::Screen);
    // Memory first, then disk; answers in a later turn of the main loop with the picture (none when
    // neither has it, or the disk copy is not a picture) and where it was found. A disk hit is kept
    // in memory too. The disk copy is read and decoded for the place once the work account has room for it.
    using Query = std::function<void(ImagePtr, ImageCacheType)>;
    void queryDiskCache(const std::string& key, Query completion, PictureFit fit = PictureFit::Screen);
    // The bytes on disk for the key as they were stored (a download's as they came), read off the
    // main loop; answers in a later turn of the main loop, with none when the disk has none.
    using DataQuery = std::function<void(std::shared_ptr<const std::string>)>;
    void queryDiskData(const std::string& key, DataQuery completion);
    // Waits for the disk work asked for before, so a store just made is seen.
    bool diskImageExists(const std::string& key);

    // Into memory at once; onto disk in the background as PNG.
    void storeImage(ImagePtr image, const std::string& key, bool toDisk);
    // The same, keeping on disk the bytes as they came (a download), not a re-encoding; the grant
    // that holds them goes once they are written. In memory, as the picture for the place it was decoded for.
    void storeImage(ImagePtr image, std::string bytes, const std::string& key, bool toDisk,
        PictureWork::Grant held = {}, PictureFit fit = PictureFit::Screen);
    // From memory for every place, and from disk.
    void removeImage(const std::string& key);
    void clearMemory();
    void clearDisk();

private:
    PictureBudget budget_;
    PictureWork& work_;
    std::shared_ptr<MemoryCache> memory_;
    std::shared_ptr<DiskCache> disk_; // touched only on io_
    std::shared_ptr<DispatchQueue> io_; // last, so it finishes before the rest goes
};

} // namespace kit
