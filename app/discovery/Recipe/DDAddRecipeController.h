#pragma once
// "添加处方": a new recipe, sent as typed (blanks at the ends included) once it holds more than blanks.
// Shown as the root of a presented stack, which it dismisses when sent or cancelled.
#include "app/discovery/Recipe/DDRecipeFormController.h"

class DDAddRecipeController : public DDRecipeFormController {
public:
    void viewDidLoad() override;

    void addRecipe();
};
