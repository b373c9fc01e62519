#include "app/Library/Category/UIImage+Compression.h"

#include "app/Library/Category/UIImage+Resize.h"

#include <cmath>

namespace UIImage {

kit::ImagePtr dd_defaultCompressedImage(const kit::Image& image)
{
    const kit::Size fitted = getImageResizeWithMaxSize(image, {960, 960});
    // Already upright, fitted and at scale 1 (a photo fitted before): a redraw would only copy it.
    // Decoded here, so that whoever shows it does not decode it.
    if (image.orientation() == kit::ImageOrientation::Up && image.scale() == 1 && !image.isEmpty() &&
        fitted == kit::Size{double(image.pixelWidth()), double(image.pixelHeight())}) {
        image.rgba();
        return std::make_shared<const kit::Image>(image);
    }
    // A camera photo still in its JPEG bytes decodes straight at a fraction of its size, so only
    // the last stretch goes through the resampling.
    if (auto smaller = image.decodedAtLeast({std::ceil(fitted.width), std::ceil(fitted.height)}))
        return resizedImage(*smaller, fitted);
    return resizedImage(image, fitted);
}

} // namespace UIImage
