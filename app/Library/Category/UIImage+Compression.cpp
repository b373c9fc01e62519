#include "app/Library/Category/UIImage+Compression.h"

#include "app/Library/Category/UIImage+Resize.h"

#include <cmath>

namespace UIImage {

kit::ImagePtr dd_defaultCompressedImage(const kit::Image& image)
{
    const kit::Size fitted = getImageResizeWithMaxSize(image, {960, 960});
    // A camera photo still in its JPEG bytes decodes straight at a fraction of its size, so only
    // the last stretch goes through the resampling.
    if (auto smaller = image.decodedAtLeast({std::ceil(fitted.width), std::ceil(fitted.height)}))
        return resizedImage(*smaller, fitted);
    return resizedImage(image, fitted);
}

} // namespace UIImage
