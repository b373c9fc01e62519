/*
 * Makes the shared recipe form the edit form for one recipe. It puts the recipe's text in the
 * field, and on "保存" sends the current text with the recipe's id to "/snippet/submit/edit".
 */
#include "app/discovery/Recipe/DDEditRecipeController.h"

#include "app/discovery/Recipe/DDMyRecipeItemModel.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controls/StatusOverlay.h"

std::shared_ptr<DDEditRecipeController> DDEditRecipeController::initWithRecipeItemModel(
    std::shared_ptr<DDMyRecipeItemModel> model)
{
    auto controller = std::make_shared<DDEditRecipeController>();
    controller->model_ = std::move(model);
    return controller;
}

void DDEditRecipeController::viewDidLoad()
{
    DDRecipeFormController::viewDidLoad();
    setTitle("处方编辑");
    auto text = textView();
    text->setScrollEnabled(true);
    // Without a model the form opens with an empty field.
    if (model_)
        text->setText(model_->content);
    addRightItemWithTitle("保存", kit::weakCallback(this, &DDEditRecipeController::saveRecipe));
}

void DDEditRecipeController::saveRecipe()
{
    // A missing model or an empty id ends here with an error tip, before any request is made.
    if (!model_ || model_->id.empty()) {
        kit::StatusOverlay::shared().showError("这条处方无法保存");
        return;
    }
    send("/snippet/submit/edit", kit::Value{{"content", textView()->text()}, {"id", model_->id}});
}
