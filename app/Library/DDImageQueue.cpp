/*
 * Caches images by name in a map filled on demand through a loader; the shared instance loads from
 * the app's images. A memory-warning observer set up at construction empties the map, and the
 * member holding it ties the observation to the object's life.
 */
#include "app/Library/DDImageQueue.h"

#include "app/resources/DDImages.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/SystemNotices.h"

DDImageQueue& DDImageQueue::sharedInstance()
{
    static DDImageQueue shared(DDImages::imageNamed);
    return shared;
}

kit::ImagePtr DDImageQueue::dequeueReusableImageWithName(const std::string& name)
{
    return sharedInstance().imageWithName(name);
}

DDImageQueue::DDImageQueue(Loader loader)
    : loader_(std::move(loader)),
      memoryWarning_(kit::NotificationCenter::defaultCenter().addObserver(
          kit::ApplicationDidReceiveMemoryWarningNotification, [this](const kit::Notification&) { imageDic_.clear(); }))
{
}

kit::ImagePtr DDImageQueue::imageWithName(const std::string& name)
{
    if (auto found = imageDic_.find(name); found != imageDic_.end())
        return found->second;
    kit::ImagePtr image = loader_(name);
    // A null result is not cached, so a missing name is looked up again on every call.
    if (image)
        imageDic_.emplace(name, image);
    return image;
}
