/*
 * Lays out a title over one centred button per word, stacked top to bottom, and takes its height
 * from the last button. A tap on a button goes through tagAction to the delegate, with the
 * button's title as the word.
 */
#include "app/discovery/Search/DDSearchTagView.h"

#include "app/Library/Category/UIButton+DD.h"
#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UIFont+customFontOfSize.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Widget/DDButton.h"
#include "kit/ui/constraints/ConstraintMaker.h"

std::shared_ptr<DDSearchTagView> DDSearchTagView::initWithTitle(
    std::string title, std::vector<std::string> tags, std::weak_ptr<DDSearchTagViewDelegate> delegate)
{
    auto view = std::make_shared<DDSearchTagView>();
    view->title_ = std::move(title);
    view->sugArray_ = std::move(tags);
    view->delegate_ = std::move(delegate);
    view->build();
    return view;
}

void DDSearchTagView::build()
{
    auto titleLabel = UILabel::dd_labelWithFontSize(18, UIColor::dd_textColorA(), 1);
    titleLabel->setText(title_);
    addSubview(titleLabel);
    // The title is centred at the top and kept inside the view's edges.
    kit::makeConstraints(*titleLabel, [&](kit::ConstraintMaker& make) {
        make.top().equalTo(*this);
        make.centerX().equalTo(*this);
        make.leading().greaterThanOrEqualTo(*this);
        make.trailing().lessThanOrEqualTo(*this);
    });

    if (sugArray_.empty()) {
        // Nothing to offer: no title either, and no height.
        titleLabel->setText("");
        kit::makeConstraints(
            *titleLabel, [&](kit::ConstraintMaker& make) { make.bottom().equalTo(*this).priorityMedium(); });
        return;
    }

    // The buttons form a chain: each hangs under the one before it, and the first hangs under the
    // title.
    std::shared_ptr<kit::View> above = titleLabel;
    for (const auto& word : sugArray_) {
        auto button = btnWithTitle(word);
        addSubview(button);
        const bool first = above == titleLabel;
        kit::makeConstraints(*button, [&](kit::ConstraintMaker& make) {
            // The first word sits 15 points under the title; later words sit 10 points under the
            // previous button.
            make.top().equalTo(above->bottomAnchor()).offset(first ? 15 : 10);
            make.centerX().equalTo(*this);
            // Each button stays at least 10 points in from both sides of the view.
            make.leading().greaterThanOrEqualTo(*this).offset(10);
            make.trailing().lessThanOrEqualTo(*this).offset(-10);
        });
        above = button;
    }
    // The last button's bottom is pinned to the view's bottom, and that is what gives the view its
    // height.
    kit::makeConstraints(*above, [&](kit::ConstraintMaker& make) { make.bottom().equalTo(*this).priorityMedium(); });
}

std::shared_ptr<DDButton> DDSearchTagView::btnWithTitle(const std::string& word)
{
    auto button = DDButton::buttonWithType(kit::ButtonType::System);
    button->setTitleColor(UIColor::dd_textBlueColor(), kit::ControlState::Normal);
    button->titleLabel()->setFont(UIFont::customFontOfSize(15));
    button->setTitle(word, kit::ControlState::Normal);
    UIButton::dd_addTarget(*button, [this](kit::Control& sender) { tagAction(static_cast<DDButton&>(sender)); });
    return button;
}

void DDSearchTagView::tagAction(DDButton& button)
{
    // If there is no delegate, or it has gone, the tap is dropped.
    if (auto d = delegate())
        d->tagViewSelectTagWithWord(*this, button.currentTitle(), button);
}
