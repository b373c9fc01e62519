/*
 * Builds what both recipe forms share: a placeholder text view in the scrolling content view and a
 * "取消" item on the left. The keyboard is raised when the form appears and dropped when it leaves.
 * send() runs the subclass's request through one DDWriteRequest. Success closes the form the same
 * way cancel does; a failure shows the error's tip and keeps the text.
 */
#include "app/discovery/Recipe/DDRecipeFormController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/NetManager/NSError+dd.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/Value.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/lists/ScrollView.h"

void DDRecipeFormController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    auto& form = contentView();
    contentScrollView()->setBackgroundColor(kit::Color::white(1));

    auto text = std::make_shared<DDPlaceHolderTextView>();
    text->setPlaceholderColor(UIColor::dd_textPlaceHolderColor());
    text->setFont(UIFont::customFontOfSize(15));
    text->setTextColor(UIColor::dd_textColorA());
    form->addSubview(text);
    // The text view is inset 5 points at the top and sides and is at least 200 tall. Pinning its
    // bottom to the form makes the scrolling height follow the text.
    kit::makeConstraints(*text, [&](kit::ConstraintMaker& make) {
        make.leading().top().equalTo(form).offset(5);
        make.trailing().equalTo(form).offset(-5);
        make.height().greaterThanOrEqualTo(200);
        make.bottom().equalTo(form);
    });
    textView_ = text;

    addLeftItemWithTitle("取消", kit::weakCallback(this, &DDRecipeFormController::cancel));
}

void DDRecipeFormController::viewWillAppear(bool animated)
{
    DDBaseViewController::viewWillAppear(animated);
    if (auto text = textView())
        text->becomeFirstResponder();
}

void DDRecipeFormController::viewWillDisappear(bool animated)
{
    DDBaseViewController::viewWillDisappear(animated);
    // Editing ends here so the keyboard leaves together with the form.
    view()->endEditing(true);
}

void DDRecipeFormController::cancel()
{
    doBack();
}

void DDRecipeFormController::send(const std::string& path, const kit::Value& parameters)
{
    // The close on success reaches the form weakly, so an answer that comes after the form has
    // gone closes nothing.
    request_.send(path, parameters,
        kit::bindWeak(this, [](DDRecipeFormController& self, const kit::Value&) { self.cancel(); }),
        NSError::dd_showHudTip);
}
