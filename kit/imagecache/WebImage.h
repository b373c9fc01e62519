#pragma once
// Views that show a picture from an address: the placeholder at once, the picture when it comes.
// A view asked for another address before the first arrived shows only the newest: the older load
// is cancelled. Loads go through ImageLoader::shared(); everything runs on the main loop.
#include "kit/imagecache/ImageLoader.h"

namespace kit {

class ImageView;

void setImageWithURL(ImageView& view, const std::string& url, ImagePtr placeholder = nullptr, unsigned options = ImageLoadOptions::None,
                     ImageLoader::Progress progress = {}, ImageLoader::Completion completed = {});
void cancelCurrentImageLoad(ImageView& view);

} // namespace kit
