/*
 * Registers factories under the names DDFeatureScreens gives for the shared storyboard, so each
 * request makes a fresh sign-in, user-card or report controller.
 */
#include "app/people/PeopleScreens.h"

#include "app/Library/DDFeatureScreens.h"
#include "app/people/Feedback/DDReportController.h"
#include "app/people/Login/TLLoginViewController.h"
#include "app/people/Share/TLShareView.h"
#include "app/people/UserCard/DDNormalUserCardController.h"
#include "kit/ui/controllers/Storyboard.h"

void registerPeopleScreens()
{
    using namespace DDFeatureScreens;
    kit::Storyboard::registerFactory(kStoryboard, kLogin, [] { return std::make_shared<TLLoginViewController>(); });
    kit::Storyboard::registerFactory(
        kStoryboard, kUserCard, [] { return std::make_shared<DDNormalUserCardController>(); });
    kit::Storyboard::registerFactory(kStoryboard, kReport, [] { return std::make_shared<DDReportController>(); });
    // The share sheet is a function that builds a TLShareView from the content, title, address and
    // image and shows it in the given view.
    registerShareSheet(
        [](kit::View& view, std::string content, std::string title, std::string url, kit::ShareImage image) {
            TLShareView::initWithShareContent(std::move(content), std::move(title), std::move(url), std::move(image))
                ->showInView(view);
        });
}
