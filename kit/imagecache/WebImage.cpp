#include "kit/imagecache/WebImage.h"

#include "kit/foundation/SharedState.h"
#include "kit/ui/controls/Button.h"
#include "kit/ui/controls/ImageView.h"

#include <map>
#include <utility>

namespace kit {
namespace {

// Where on a view a picture goes: an image view's image, a button's image or background per state.
enum class Part : unsigned { Image, ButtonImage, ButtonBackground };
using Slot = std::pair<const View*, unsigned>;
using Show = std::function<void(View&, ImagePtr)>;

Slot slotOf(const View& view, Part part, unsigned state = 0)
{
    return {&view, (static_cast<unsigned>(part) << 16) | state};
}

// The load under way for each slot, so a newer one can cancel it.
std::map<Slot, ImageLoader::Token>& currentLoads()
{
    static std::map<Slot, ImageLoader::Token> none;
    static auto& loads = resetting(none); // a new loader counts its tokens from 1 again
    return loads;
}

void cancelSlot(const Slot& slot)
{
    auto it = currentLoads().find(slot);
    if (it == currentLoads().end())
        return;
    ImageLoader::shared().cancel(it->second);
    currentLoads().erase(it);
}

void loadInto(View& view, const Slot& slot, const std::string& url, ImagePtr placeholder, unsigned options,
    ImageLoader::Progress progress, ImageLoader::Completion completed, Show show)
{
    cancelSlot(slot);
    show(view, std::move(placeholder));
    std::weak_ptr<View> weak = view.weak_from_this();
    ImageLoader::Token token = ImageLoader::shared().load(url, options, std::move(progress),
        [weak, slot, show, completed](
            ImagePtr image, const std::optional<Error>& error, ImageCacheType from, const std::string& address) {
            currentLoads().erase(slot); // a newer load would have cancelled this one
            std::shared_ptr<View> view = weak.lock();
            if (!view)
                return;
            if (image)
                show(*view, image);
            if (completed)
                completed(image, error, from, address);
        });
    currentLoads()[slot] = token;
}

} // namespace

void setImageWithURL(ImageView& view, const std::string& url, ImagePtr placeholder, unsigned options,
    ImageLoader::Progress progress, ImageLoader::Completion completed)
{
    loadInto(view, slotOf(view, Part::Image), url, std::move(placeholder), options, std::move(progress),
        std::move(completed),
        [](View& target, ImagePtr image) { static_cast<ImageView&>(target).setImage(std::move(image)); });
}

void cancelCurrentImageLoad(ImageView& view)
{
    cancelSlot(slotOf(view, Part::Image));
}

void setImageWithURL(Button& button, const std::string& url, unsigned state, ImagePtr placeholder, unsigned options,
    ImageLoader::Progress progress, ImageLoader::Completion completed)
{
    loadInto(button, slotOf(button, Part::ButtonImage, state), url, std::move(placeholder), options,
        std::move(progress), std::move(completed),
        [state](View& target, ImagePtr image) { static_cast<Button&>(target).setImage(std::move(image), state); });
}

void setBackgroundImageWithURL(Button& button, const std::string& url, unsigned state, ImagePtr placeholder,
    unsigned options, ImageLoader::Progress progress, ImageLoader::Completion completed)
{
    loadInto(button, slotOf(button, Part::ButtonBackground, state), url, std::move(placeholder), options,
        std::move(progress), std::move(completed), [state](View& target, ImagePtr image) {
            static_cast<Button&>(target).setBackgroundImage(std::move(image), state);
        });
}

} // namespace kit
