#include "kit/imagecache/WebImage.h"

#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/ImageView.h"

#include <map>
#include <utility>

namespace kit {
namespace {

// Where on a view a picture goes: an image view's image, a button's image or background per state.
enum class Part : unsigned { Image, ButtonImage, ButtonBackground };
using Show = std::function<void(View&, ImagePtr)>;

unsigned slotOf(Part part, unsigned state = 0)
{
    return (static_cast<unsigned>(part) << 16) | state;
}

// The load under way for each slot of one view, kept on the view: a newer load into the slot cancels
// the older, and the view's end cancels them all, so no download runs on for a picture nobody shows.
struct ViewLoads {
    std::map<unsigned, Cancellable> bySlot;
};

Cancellable& currentLoad(View& view, unsigned slot)
{
    static const char key = 0;
    auto loads = std::static_pointer_cast<ViewLoads>(view.associatedObject(&key));
    if (!loads) {
        loads = std::make_shared<ViewLoads>();
        view.setAssociatedObject(&key, loads);
    }
    return loads->bySlot[slot];
}

void loadInto(View& view, unsigned slot, const std::string& url, ImagePtr placeholder, unsigned options,
    ImageLoader::Progress progress, ImageLoader::Completion completed, Show show)
{
    Cancellable& current = currentLoad(view, slot);
    current.cancel();
    show(view, std::move(placeholder));
    std::weak_ptr<View> weak = view.weak_from_this();
    current = ImageLoader::shared().load(url, options, std::move(progress),
        [weak, show, completed](
            ImagePtr image, const std::optional<Error>& error, ImageCacheType from, const std::string& address) {
            std::shared_ptr<View> view = weak.lock();
            if (!view)
                return;
            if (image)
                show(*view, image);
            if (completed)
                completed(image, error, from, address);
        });
}

} // namespace

void setImageWithURL(ImageView& view, const std::string& url, ImagePtr placeholder, unsigned options,
    ImageLoader::Progress progress, ImageLoader::Completion completed)
{
    loadInto(view, slotOf(Part::Image), url, std::move(placeholder), options, std::move(progress), std::move(completed),
        [](View& target, ImagePtr image) { static_cast<ImageView&>(target).setImage(std::move(image)); });
}

void cancelCurrentImageLoad(ImageView& view)
{
    currentLoad(view, slotOf(Part::Image)).cancel();
}

void setImageWithURL(Button& button, const std::string& url, unsigned state, ImagePtr placeholder, unsigned options,
    ImageLoader::Progress progress, ImageLoader::Completion completed)
{
    loadInto(button, slotOf(Part::ButtonImage, state), url, std::move(placeholder), options, std::move(progress),
        std::move(completed),
        [state](View& target, ImagePtr image) { static_cast<Button&>(target).setImage(std::move(image), state); });
}

void setBackgroundImageWithURL(Button& button, const std::string& url, unsigned state, ImagePtr placeholder,
    unsigned options, ImageLoader::Progress progress, ImageLoader::Completion completed)
{
    loadInto(button, slotOf(Part::ButtonBackground, state), url, std::move(placeholder), options, std::move(progress),
        std::move(completed), [state](View& target, ImagePtr image) {
            static_cast<Button&>(target).setBackgroundImage(std::move(image), state);
        });
}

} // namespace kit
