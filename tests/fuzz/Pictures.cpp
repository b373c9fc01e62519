// A picture from the photo library, the camera or the service, with its EXIF orientation: decoded
// whole, and decoded late at a fraction of its size as camera photos are.
#include "kit/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "pictures: %s\n", what);
    std::abort();
}

// Turning a picture of the largest allowed size would only measure the machine's memory.
constexpr std::int64_t kTurnedAtMost = 1024 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> bytes(data, size);
    if (auto image = kit::Image::decode(bytes)) {
        require(image->rgba().size() == std::size_t(image->pixelWidth()) * std::size_t(image->pixelHeight()) * 4,
            "the pixels do not fill the picture");
        if (std::int64_t(image->pixelWidth()) * image->pixelHeight() <= kTurnedAtMost) {
            kit::Image upright = image->redrawnUpright();
            require(upright.size() == image->size(), "turning upright changed the size shown");
        }
    }
    if (auto late = kit::Image::decodeWhenUsed(std::vector<std::uint8_t>(bytes.begin(), bytes.end())))
        if (std::int64_t(late->pixelWidth()) * late->pixelHeight() <= kTurnedAtMost)
            late->decodedAtLeast(kit::Size{1, 1});
    return 0;
}
