#include "app/discovery/Recipe/DDAddRecipeController.h"

#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"

void DDAddRecipeController::viewDidLoad()
{
    DDRecipeFormController::viewDidLoad();
    setTitle("添加处方");
    auto text = textView();
    text->setScrollEnabled(false);
    text->setPlaceholder("请添加您的处方");
    addRightItemWithTitle("添加", kit::weakCallback(this, &DDAddRecipeController::addRecipe));
}

void DDAddRecipeController::addRecipe()
{
    if (auto content = filledText("请输入添加内容"))
        send("/snippet/submit/add", kit::Value{{"content", *content}});
}
