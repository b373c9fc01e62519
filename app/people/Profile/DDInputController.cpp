/*
 * Runs the one-text input screen. initWithTitle makes the controller and keeps the caller's block
 * and the starting text. viewDidLoad builds either the single-line field or the multi-line view,
 * chosen by allowLineBreak, and each builder observes its text so text_ follows what is shown,
 * trimmed. The length limit is kept by the field's change handler or by the text view's observer,
 * and submit either closes the screen or hands text_ to the block once.
 */
#include "app/people/Profile/DDInputController.h"

#include "app/Library/Category/NSString+Length.h"
#include "app/Library/Category/NSString+trim.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIImage+Additions.h"
#include "app/Library/Widget/DDImageView.h"
#include "app/Library/Widget/DDPlaceHolderTextView.h"
#include "app/Library/Widget/DDTextField.h"
#include "kit/foundation/Format.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controllers/NavigationController.h"
#include "kit/ui/controls/Label.h"

std::shared_ptr<DDInputController> DDInputController::initWithTitle(
    const std::string& title, std::optional<std::string> text, SubmitBlock submitBlock)
{
    // The constructor is private, so make_shared cannot reach it; the object is made with new
    // inside the class.
    std::shared_ptr<DDInputController> input(new DDInputController);
    input->setTitle(title);
    input->callBackBlock_ = std::move(submitBlock);
    // The shown text starts from the given text or empty, while originalText_ records whether a
    // starting text was given at all, which submit reads.
    input->text_ = text.value_or("");
    input->originalText_ = std::move(text);
    return input;
}

void DDInputController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    addRightItemWithTitle("提交", kit::weakCallback(this, &DDInputController::submit));
    // Read only here, so setAllowLineBreak counts only when called before the view loads. The
    // maximum is read on each change, and forceUpdate on submit.
    if (allowLineBreak_)
        buildTextView();
    else
        buildField();
}

void DDInputController::viewWillAppear(bool animated)
{
    DDBaseViewController::viewWillAppear(animated);
    // The keyboard is up as soon as the screen shows.
    if (auto field = inputField())
        field->becomeFirstResponder();
    else if (auto textView = this->textView())
        textView->becomeFirstResponder();
}

void DDInputController::buildField()
{
    auto field = std::make_shared<DDTextField>();
    field->setClearButtonMode(kit::TextFieldViewMode::Always);
    field->setPlaceholder(title());
    field->setFont(UIFont::customFontOfSize(15));
    field->setText(text_);
    auto& root = view();
    root->addSubview(field);
    kit::makeConstraints(*field, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(root);
        make.top().equalTo(root).offset(16);
        make.height().equalTo(48);
    });
    // The starting text is the first accepted text, so a first change past the limit goes back to
    // it.
    acceptedFieldText_ = field->text();
    field->addTarget(kit::weakCallback(this, &DDInputController::inputChanged), kit::ControlEvents::EditingChanged);
    textObservation_ = field->observeText(kit::bindWeak(
        this, [](DDInputController& self, const std::string& shown) { self.text_ = NSString::trim(shown); }));
    inputField_ = field;
}

void DDInputController::inputChanged()
{
    auto field = inputField();
    if (!field)
        return;
    // A change that pushes the length past the maximum is undone whole. With a maximum of 11 and
    // 10 units shown, pasting 3 more brings back the 10; it does not keep the first 11.
    if (maxLength_ > 0 && NSString::dd_length(field->text()) > std::size_t(maxLength_))
        field->setText(acceptedFieldText_);
    // Either way, the text now shown becomes the reference for the next change.
    acceptedFieldText_ = field->text();
}

void DDInputController::buildTextView()
{
    auto& content = contentView();
    // The content view scrolls and the text view does not, so a long text makes the view taller
    // (at least 60 points) and the screen scrolls instead.
    setEnableContentScroll(true);
    auto textView = std::make_shared<DDPlaceHolderTextView>();
    textView->setScrollEnabled(false);
    textView->setPlaceholder(title());
    textView->setPlaceholderColor(UIColor::dd_textPlaceHolderColor());
    textView->setFont(UIFont::customFontOfSize(15));
    textView->setText(text_);
    content->addSubview(textView);
    kit::makeConstraints(*textView, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(content);
        make.top().equalTo(content).offset(16);
        make.height().greaterThanOrEqualTo(60);
        make.bottom().lessThanOrEqualTo(content).offset(-20);
    });

    // Hairlines at the text view's top and bottom edges; they are pinned to it, so they move as it
    // grows.
    for (bool top : {true, false}) {
        auto line = std::make_shared<DDImageView>(UIImage::dd_sepLineImage());
        content->addSubview(line);
        kit::makeConstraints(*line, [&](kit::ConstraintMaker& make) {
            make.leading().trailing().equalTo(textView);
            make.height().equalTo(UIImage::dd_hairline());
            if (top)
                make.top().equalTo(textView);
            else
                make.bottom().equalTo(textView);
        });
    }

    auto counter = UILabel::dd_labelWithFontSize(10, UIColor::dd_textColorC(), 1);
    content->addSubview(counter);
    kit::makeConstraints(*counter, [&](kit::ConstraintMaker& make) {
        make.trailing().equalTo(content).offset(-10);
        make.top().equalTo(textView->bottomAnchor()).offset(5);
    });
    countLabel_ = counter;
    textView_ = textView;
    textObservation_ = textView->observeText(kit::weakCallback(this, &DDInputController::textViewChanged));
}

void DDInputController::textViewChanged(const std::string& shown)
{
    auto textView = this->textView();
    if (!textView)
        return;
    // The cut keeps the longest prefix within the limit that ends on a whole character. This call
    // then stops without touching text_ or the counter.
    if (maxLength_ > 0 && NSString::dd_length(shown) > std::size_t(maxLength_)) {
        // Setting the cut text comes back here with it.
        textView->setText(NSString::dd_prefixWithinLength(shown, std::size_t(maxLength_)));
        return;
    }
    text_ = NSString::trim(shown);
    if (auto counter = countLabel())
        counter->setText(kit::format("%@/%@", {NSString::dd_length(shown), maxLength_}));
}

void DDInputController::submit()
{
    // Without an initial text every text counts as new.
    if (originalText_ && *originalText_ == text_ && !forceUpdate_) {
        if (auto stack = navigationController())
            stack->popViewController(true);
        return;
    }
    // submitting_ lets one hand-over through until submitFailed clears it; a successful save
    // leaves it set, so later taps do nothing.
    if (!callBackBlock_ || submitting_)
        return;
    submitting_ = true;
    callBackBlock_(text_);
}
