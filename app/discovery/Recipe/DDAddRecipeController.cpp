/*
 * Sets up the shared recipe form as the add form, with its title, placeholder and "添加" item. On
 * "添加" it sends the text to "/snippet/submit/add", unless the text is blank.
 */
#include "app/discovery/Recipe/DDAddRecipeController.h"

#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/controls/StatusOverlay.h"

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
    const std::string content = textView()->text();
    // Trimming is only the blank test. "  x " is sent with its spaces; "   " is refused with a tip
    // and nothing is sent.
    if (NSString::trim(content).empty()) {
        kit::StatusOverlay::shared().showInfo("请输入添加内容");
        return;
    }
    send("/snippet/submit/add", kit::Value{{"content", content}});
}
