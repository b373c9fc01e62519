#pragma once
// Image views and buttons that show a picture from an address: the placeholder at once, the picture when it comes.
// A view asked for another address before the first arrived shows only the newest: the older load
// is cancelled, as are a view's loads when the view goes (a download others still want runs on for
// them). Loads go through ImageLoader::shared(); everything runs on the main loop.
#include "kit/imagecache/ImageLoader.h"

namespace kit {

class Button;
class ImageView;

void setImageWithURL(ImageView& view, const std::string& url, ImagePtr placeholder = nullptr,
    unsigned options = ImageLoadOptions::None, ImageLoader::Progress progress = {},
    ImageLoader::Completion completed = {});
void cancelCurrentImageLoad(ImageView& view);

// A button's image or background image for a control state; each state and part loads on its own.
void setImageWithURL(Button& button, const std::string& url, unsigned state, ImagePtr placeholder = nullptr,
    unsigned options = ImageLoadOptions::None, ImageLoader::Progress progress = {},
    ImageLoader::Completion completed = {});
void setBackgroundImageWithURL(Button& button, const std::string& url, unsigned state, ImagePtr placeholder = nullptr,
    unsigned options = ImageLoadOptions::None, ImageLoader::Progress progress = {},
    ImageLoader::Completion completed = {});

} // namespace kit
