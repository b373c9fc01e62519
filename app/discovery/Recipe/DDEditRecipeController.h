#pragma once
// "处方编辑": one recipe's text, saved under its id exactly as it stands, an emptied text too. A
// recipe without an id, which the service could not find, is not sent. Pushed on the recipe list's
// stack, which it pops when saved or cancelled.
#include "app/discovery/Recipe/DDRecipeFormController.h"

#include <memory>

class DDMyRecipeItemModel;

class DDEditRecipeController : public DDRecipeFormController {
public:
    static std::shared_ptr<DDEditRecipeController> initWithRecipeItemModel(std::shared_ptr<DDMyRecipeItemModel> model);

    void viewDidLoad() override;

    const std::shared_ptr<DDMyRecipeItemModel>& model() const { return model_; }

    void saveRecipe();

private:
    std::shared_ptr<DDMyRecipeItemModel> model_;
};
