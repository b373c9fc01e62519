#pragma once
// One page of the paged picture viewer: where its picture grows from and what it shows meanwhile.
#include "kit/graphics/Image.h"
#include "kit/ui/View.h"

#include <memory>
#include <string>

struct ZDPhotoModel {
    kit::ImagePtr holderImage; // the thumbnail the start view showed when tapped; none if it had not loaded
    std::shared_ptr<kit::View> startView; // the picture grows from it and shrinks back into it
    std::string url; // the full-size picture's address as text, escaped or not
};
