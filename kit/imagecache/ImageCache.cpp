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

ImageCache& ImageCache::shared()
{
    static Remade<ImageCache> cache([] { return std::make_unique<ImageCache>(dataHome() / "ImageCache"); });
    return cache.get();
}

ImageCache::ImageCache(
    std::filesystem::path folder, std::int64_t memoryCostLimit, std::int64_t diskSizeLimit, PictureBudget budget)
    : budget_(budget),
      memory_(std::make_shared<MemoryCache>(memoryCostLimit)),
      disk_(std::make_shared<DiskCache>(std::move(folder), diskSizeLimit)),
      io_(DispatchQueue::serial("kit.imagecache.io"))
{
}

ImageCache::~ImageCache() = default;

ImagePtr ImageCache::imageFromMemoryCache(const std::string& key)
{
    return memory_->find(key);
}

void ImageCache::queryDiskCache(const std::string& key, Query completion)
{
    if (ImagePtr image = memory_->find(key)) {
        RunLoop::main().post([completion = std::move(completion), image] {
            if (completion)
                completion(image, ImageCacheType::Memory);
        });
        return;
    }
    io_->async([disk = disk_, memory = memory_, budget = budget_, key, completion = std::move(completion)] {
        ImagePtr image;
        if (std::optional<std::string> bytes = disk->read(key)) {
            const std::span<const std::uint8_t> data{
                reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()};
            const Image::Header header = Image::readHeader(data);
            if (std::optional<Image> decoded =
                    Image::decode(data, header, budget.pixelsFor(header.width, header.height)))
                image = std::make_shared<const Image>(std::move(*decoded));
            else
                disk->remove(key); // not a picture: no use keeping it
        }
        RunLoop::main().post([memory, key, image, completion] {
            if (image)
                memory->insert(key, image);
            if (completion)
                completion(image, image ? ImageCacheType::Disk : ImageCacheType::None);
        });
    });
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

void ImageCache::storeImage(ImagePtr image, std::string bytes, const std::string& key, bool toDisk)
{
    if (!image)
        return;
    memory_->insert(key, image);
    if (toDisk)
        io_->async([disk = disk_, bytes = std::move(bytes), key] { disk->write(key, bytes); });
}

void ImageCache::removeImage(const std::string& key)
{
    memory_->remove(key);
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
