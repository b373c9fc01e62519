/*
 * Adapts the shared user card to the signed-in user. It hides the follow button, adds an edit
 * button beside the share button, redraws the card from the user manager's observation, and points
 * the two list rows at the own-list screens.
 */
#include "app/people/UserCard/DDMineCardController.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/DDUserManager.h"
#include "app/Library/Model/DDUser.h"
#include "app/Library/Widget/DDButton.h"
#include "app/questions/List/DDBaseQuestionListController.h"
#include "app/questions/List/DDMyReplyController.h"
#include "app/resources/DDImages.h"
#include "kit/foundation/BindWeak.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controllers/Storyboard.h"

void DDMineCardController::viewDidLoad()
{
    // The base must run first: it builds the cover, the rows and the share button that followBtn,
    // shareBtn and the list buttons return below.
    DDUserCardController::viewDidLoad();
    followBtn()->setHidden(true);

    auto edit = DDButton::buttonWithType(kit::ButtonType::System);
    if (auto image = DDImages::imageNamed("mine_edit"))
        edit->setImage(UIImage::dd_originalImage(*image), kit::ControlState::Normal);
    UIButton::dd_addTarget(*edit, kit::weakCallback(this, &DDMineCardController::editAction));
    auto share = shareBtn();
    view()->addSubview(edit);
    // The edit button sits just left of the share button, vertically centred on it; both are
    // subviews of the same view, so the constraints can relate them.
    kit::makeConstraints(*edit, [&](kit::ConstraintMaker& make) {
        make.centerY().equalTo(share);
        make.trailing().equalTo(share->leadingAnchor());
    });
    editBtn_ = edit;

    // A sign-out leaves the last record on the card.
    userToken_ = DDUserManager::sharedInstance().observeUser(
        kit::bindWeak(this, [](DDMineCardController& self, const std::shared_ptr<DDUser>& user) {
            // A null user from the observation is ignored, so the card keeps its last record.
            if (user)
                self.setUser(user);
        }));

    UIButton::dd_addTarget(*goAnswerListBtn(), kit::weakCallback(this, &DDMineCardController::answerListAction));
    UIButton::dd_addTarget(*goAskListBtn(), kit::weakCallback(this, &DDMineCardController::askListAction));
}

void DDMineCardController::editAction()
{
    auto editor = kit::Storyboard::named(kEditorStoryboard).instantiateViewControllerWithIdentifier(kEditorScene);
    auto stack = navigationController();
    // Nothing is pushed when the storyboard has no such scene or the card is not in a navigation
    // stack.
    if (editor && stack)
        stack->pushViewController(editor, true);
}

void DDMineCardController::answerListAction()
{
    // The signed-in user's lists take no id, unlike the normal card's.
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<DDMyReplyController>(), true);
}

void DDMineCardController::askListAction()
{
    if (auto stack = navigationController())
        stack->pushViewController(std::make_shared<DDMyAskController>(), true);
}
