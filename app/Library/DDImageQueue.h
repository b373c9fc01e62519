#pragma once
// The small badge images list rows draw again and again, looked up by name once and then kept in
// memory until the system warns of low memory. Main thread only.
#include "kit/foundation/Cancellable.h"
#include "kit/graphics/Image.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class DDImageQueue {
public:
    using Loader = std::function<kit::ImagePtr(std::string_view name)>;

    // Made on first use over the app's own images; lives for the process.
    static DDImageQueue& sharedInstance();
    // The shared instance's image for the name; none when the app has no image by that name.
    static kit::ImagePtr dequeueReusableImageWithName(const std::string& name);

    // Empties itself on every memory warning for as long as it lives.
    explicit DDImageQueue(Loader loader);

    kit::ImagePtr imageWithName(const std::string& name);

private:
    Loader loader_;
    std::map<std::string, kit::ImagePtr> imageDic_;
    kit::Cancellable memoryWarning_;
};
