#pragma once
// The signed-in user's own card: the current user, redrawn at every announcement of "user" (a
// profile edit included), with an edit button in place of the follow state. Its answers and
// questions rows open the signed-in user's own lists. It sends no request of its own.
#include "app/people/UserCard/DDUserCardController.h"
#include "kit/foundation/Observable.h"

#include <memory>

class DDMineCardController : public DDUserCardController {
public:
    // The storyboard scene of the profile editor the edit button opens.
    static constexpr const char* kEditorStoryboard = "Main";
    static constexpr const char* kEditorScene = "DDMineEditInfoController";

    void viewDidLoad() override;

    // Pushes the profile editor; nothing while no editor is registered.
    void editAction();
    void answerListAction();
    void askListAction();

    std::shared_ptr<DDButton> editBtn() const { return editBtn_.lock(); }

private:
    kit::ObservationToken userToken_;
    std::weak_ptr<DDButton> editBtn_;
};
