/*
 * Fills the shared image cache with generated pictures under the addresses a screen will ask for,
 * after pointing TILLORA_HOME at a fresh temporary folder. Each stored picture takes the next
 * running number, which shades its pixels so that no two entries are alike.
 */
#include "CachedPictures.h"

#include "app/Library/Category/NSString+Additions.h"
#include "app/questions/Model/TLQBModel.h"
#include "kit/imagecache/ImageCache.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

namespace {

void useTemporaryHome()
{
    // The static initializer runs once per process, so every later call reuses the same folder; if
    // mkdtemp fails, setenv is skipped and TILLORA_HOME stays as it was.
    static const bool done = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "tillora-bench-XXXXXX").string();
        if (mkdtemp(folder.data()))
            setenv("TILLORA_HOME", folder.c_str(), 1);
        return true;
    }();
    (void)done;
}

// A thumbnail's worth of pixels, shaded by its number so that no two are alike.
kit::ImagePtr picture(int side, int number)
{
    kit::Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, {std::uint8_t(x + number), std::uint8_t(y * 3), std::uint8_t(number * 7), 255});
    return std::make_shared<const kit::Image>(std::move(image));
}

// Under the address as the screen asks for it.
void store(const std::string& address, int side, int& number)
{
    // An address that converToURL rejects is skipped and does not use up a number.
    if (auto url = NSString::converToURL(address))
        kit::ImageCache::shared().storeImage(picture(side, number++), url->string(), false);
}

} // namespace

void cachePicturesOf(const TLQBModel& detail)
{
    useTemporaryHome();
    int number = 0;
    if (const auto& question = detail.question) {
        // Question pictures are stored at 200 pixels and portraits at 100.
        for (const auto& thumb : question->picThumbs)
            store(thumb, 200, number);
        if (question->asker)
            store(question->asker->portraitUrl, 100, number);
    }
    for (const auto& reply : detail.replies) {
        if (reply->replier)
            store(reply->replier->portraitUrl, 100, number);
        // Only the first picture of each reply is stored.
        if (!reply->picThumbs.empty())
            store(reply->picThumbs.front(), 200, number);
    }
}

void cachePictures(const std::vector<std::string>& addresses, int side)
{
    useTemporaryHome();
    int number = 0;
    for (const auto& address : addresses)
        store(address, side, number);
}

} // namespace bench
