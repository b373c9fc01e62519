/*
 * Makes feature-owned screens by name from the shared storyboard. For screens that take data, it
 * checks the made controller's interface with dynamic_cast before handing the data over. A
 * controller that is missing, or that lacks the interface, gives null, so callers cannot tell the
 * two cases apart. The share sheet is a single stored callback that each registration replaces;
 * showing it does nothing while it is empty.
 */
#include "app/Library/DDFeatureScreens.h"

#include "kit/foundation/SharedState.h"
#include "kit/ui/controllers/Storyboard.h"
#include "kit/ui/controllers/ViewController.h"

namespace DDFeatureScreens {
namespace {

std::shared_ptr<kit::ViewController> screenNamed(const char* identifier)
{
    return kit::Storyboard::named(kStoryboard).instantiateViewControllerWithIdentifier(identifier);
}

// One sheet for the process, empty until a feature registers one.
ShareSheet& shareSheet()
{
    static ShareSheet none;
    static ShareSheet& sheet = kit::resetting(none); // registered at launch
    return sheet;
}

} // namespace

std::shared_ptr<kit::ViewController> loginController()
{
    return screenNamed(kLogin);
}

std::shared_ptr<kit::ViewController> userCardController(const kit::Value& uid)
{
    auto screen = screenNamed(kUserCard);
    auto* card = dynamic_cast<DDUserCardScreen*>(screen.get());
    if (!card)
        return nullptr;
    // The id is set before the screen is returned, so it is in place before the caller can show
    // the screen and load its view.
    card->setUid(uid);
    return screen;
}

std::shared_ptr<kit::ViewController> reportController(const kit::Value& qid)
{
    auto screen = screenNamed(kReport);
    auto* report = dynamic_cast<DDReportScreen*>(screen.get());
    if (!report)
        return nullptr;
    report->setQid(qid);
    return screen;
}

std::shared_ptr<kit::ViewController> followCropController()
{
    return screenNamed(kFollowCrop);
}

std::shared_ptr<kit::ViewController> activityController(std::shared_ptr<TLHomeActivityModel> model)
{
    auto screen = screenNamed(kActivity);
    auto* page = dynamic_cast<DDActivityScreen*>(screen.get());
    if (!page)
        return nullptr;
    page->setActivityModel(std::move(model));
    return screen;
}

void registerShareSheet(ShareSheet sheet)
{
    shareSheet() = std::move(sheet);
}

void showShareSheet(kit::View& view, std::string content, std::string title, std::string url, kit::ShareImage image)
{
    if (shareSheet())
        shareSheet()(view, std::move(content), std::move(title), std::move(url), std::move(image));
}

} // namespace DDFeatureScreens
