#include "kit/imagecache/ImageCache.h"

#include "kit/foundation/DispatchQueue.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/SharedState.h"
#include "kit/imagecache/DiskCache.h"
#include "kit/imagecache/MemoryCache.h"

#include <future>
#include <span>

namespace kit {
namespace {

// A newline never stands in an address, so no other key is a tile's.
std::string memoryKey(const std::string& key, PictureFit fit)
{
    return fit == PictureFit::Tile ? key + "\ntile" : key;
}

// One query's disk copy: its first bytes tell what reading and decoding the whole holds, and each
// step waits for its room off the disk's queue, so a large copy never holds up the disk work behind it.
struct DiskCopy : std::enable_shared_from_this<DiskCopy> {
    std::shared_ptr<DiskCache> disk;
    std::weak_ptr<DispatchQueue> io; // once the cache is gone, nothing more is read
    PictureWork& work;
    PictureBudget budget;
    PictureFit fit;
    std::string key;
    std::function<void(ImagePtr)> answer;
    // Apart, as each is set on its own thread: the rest is asked on the disk's queue, maybe before
    // the main loop has the header's token back.
    Cancellable askingHeader, askingRest;
    std::int64_t length = 0; // of the copy, when its header was read

    DiskCopy(std::shared_ptr<DiskCache> disk, std::weak_ptr<DispatchQueue> io, PictureWork& work, PictureBudget budget,
        PictureFit fit, std::string key, std::function<void(ImagePtr)> answer)
        : disk(std::move(disk)),
          io(std::move(io)),
          work(work),
          budget(budget),
          fit(fit),
          key(std::move(key)),
          answer(std::move(answer))
    {
    }

    // Runs the step on the disk's queue, holding the grant until the step ends.
    void onQueue(void (DiskCopy::*step)(PictureWork::Grant), PictureWork::Grant grant)
    {
        if (auto queue = io.lock())
            queue->async([self = shared_from_this(), step, grant] { ((*self).*step)(grant); });
    }

    void readHeader(PictureWork::Grant header)
    {
        std::optional<std::string> first = disk->read(key, std::size_t(header.bytes()));
        if (!first) {
            answer(nullptr);
            return;
        }
        const bool whole = std::int64_t(first->size()) < header.bytes();
        const Image::Header read = Image::readHeader(asBytes(*first));
        length = whole ? std::int64_t(first->size()) : disk->size(key);
        const std::int64_t cost = length + decodeCost(read, budget.pixelsFor(read.width, read.height, fit), whole);
        // The first bytes' room is held until the rest is granted.
        askingRest = work.ask(cost, [self = shared_from_this(), header](PictureWork::Grant grant) {
            self->onQueue(&DiskCopy::decode, std::move(grant));
        });
    }

    void decode(PictureWork::Grant)
    {
        ImagePtr image;
        // A copy longer than its grant was replaced since its header was read: a miss.
        std::optional<std::string> bytes = disk->read(key, std::size_t(length) + 1);
        if (bytes && std::int64_t(bytes->size()) <= length) {
            const Image::Header header = Image::readHeader(asBytes(*bytes));
            if (std::optional<Image> decoded =
                    Image::decode(asBytes(*bytes), header, budget.pixelsFor(header.width, header.height, fit)))
                image = std::make_shared<const Image>(std::move(*decoded));
            else
                disk->remove(key); // not a picture: no use keeping it
        }
        answer(image);
    }

    static std::span<const std::uint8_t> asBytes(const std::string& bytes)
    {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    }
};

} // namespace

ImageCache& ImageCache::shared()
{
    static Remade<ImageCache> cache([] { return std::make_unique<ImageCache>(dataHome() / "ImageCache"); });
    return cache.get();
}

ImageCache::ImageCache(std::filesystem::path folder, std::int64_t memoryCostLimit, std::int64_t diskSizeLimit,
    PictureBudget budget, PictureWork& work)
    : budget_(budget),
      work_(work),
      memory_(std::make_shared<MemoryCache>(memoryCostLimit)),
      disk_(std::make_shared<DiskCache>(std::move(folder), diskSizeLimit)),
      io_(DispatchQueue::serial("kit.imagecache.io"))
{
}

ImageCache::~ImageCache() = default;

ImagePtr ImageCache::imageFromMemoryCache(const std::string& key, PictureFit fit)
{
    ImagePtr image = memory_->find(key);
    if (!image && fit == PictureFit::Tile)
        image = memory_->find(memoryKey(key, fit));
    return image;
}

void ImageCache::queryDiskCache(const std::string& key, Query completion, PictureFit fit)
{
    if (ImagePtr image = imageFromMemoryCache(key, fit)) {
        RunLoop::main().post([completion = std::move(completion), image] {
            if (completion)
                completion(image, ImageCacheType::Memory);
        });
        return;
    }
    auto copy = std::make_shared<DiskCopy>(disk_, io_, work_, budget_, fit, key,
        [memory = memory_, shownAs = memoryKey(key, fit), completion = std::move(completion)](ImagePtr image) {
            RunLoop::main().post([memory, shownAs, image, completion] {
                if (image)
                    memory->insert(shownAs, image);
                if (completion)
                    completion(image, image ? ImageCacheType::Disk : ImageCacheType::None);
            });
        });
    copy->askingHeader =
        work_.askHeader([copy](PictureWork::Grant header) { copy->onQueue(&DiskCopy::readHeader, std::move(header)); });
}

void ImageCache::queryDiskData(const std::string& key, DataQuery completion)
{
    io_->async([disk = disk_, key, completion = std::move(completion)] {
        std::shared_ptr<const std::string> data;
        if (std::optional<std::string> bytes = disk->read(key))
            data = std::make_shared<const std::string>(std::move(*bytes));
        RunLoop::main().post([data, completion] {
            if (completion)
                completion(data);
        });
    });
}

bool ImageCache::diskImageExists(const std::string& key)
{
    std::promise<bool> answer;
    io_->async([disk = disk_, key, &answer] { answer.set_value(disk->contains(key)); });
    return answer.get_future().get();
}

void ImageCache::storeImage(ImagePtr image, const std::string& key, bool toDisk)
{
    if (!image)
        return;
    memory_->insert(key, image);
    if (toDisk) {
        io_->async([disk = disk_, image, key] {
            std::vector<std::uint8_t> png = image->encodePNG();
            disk->write(key, {reinterpret_cast<const char*>(png.data()), png.size()});
        });
    }
}

void ImageCache::storeImage(
    ImagePtr image, std::string bytes, const std::string& key, bool toDisk, PictureWork::Grant held, PictureFit fit)
{
    if (!image)
        return;
    memory_->insert(memoryKey(key, fit), image);
    if (toDisk)
        io_->async([disk = disk_, bytes = std::move(bytes), key, held] { disk->write(key, bytes); });
}

void ImageCache::removeImage(const std::string& key)
{
    for (PictureFit fit : {PictureFit::Screen, PictureFit::Tile})
        memory_->remove(memoryKey(key, fit));
    io_->async([disk = disk_, key] { disk->remove(key); });
}

void ImageCache::clearMemory()
{
    memory_->clear();
}

void ImageCache::clearDisk()
{
    io_->async([disk = disk_] { disk->clear(); });
}

} // namespace kit
