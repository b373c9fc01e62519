#include "app/Library/Category/UIImage+Compression.h"

#include "app/Library/Category/UIImage+Resize.h"

namespace UIImage {

kit::ImagePtr dd_defaultCompressedImage(const kit::Image& image)
{
    return resizedImageWithMaxSize(image, {960, 960});
}

} // namespace UIImage
