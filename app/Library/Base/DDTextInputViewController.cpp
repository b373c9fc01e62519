#include "app/Library/Base/DDTextInputViewController.h"

#include "app/Library/Category/UIView+Gesture.h"
#include "kit/foundation/BindWeak.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/InputBar.h"
#include "kit/ui/controls/KeyboardFollower.h"

#include <algorithm>

DDTextInputViewController::DDTextInputViewController() = default;
DDTextInputViewController::~DDTextInputViewController() = default;

void DDTextInputViewController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    auto& root = view();

    inputBar_ = kit::InputBar::make();
    root->addSubview(inputBar_);
    std::shared_ptr<kit::MadeConstraint> barBottom;
    kit::makeConstraints(*inputBar_, [&](kit::ConstraintMaker& make) {
        make.left().right().equalTo(root);
        barBottom = make.bottom().equalTo(root);
    });
    keyboardFollower_ = std::make_unique<kit::KeyboardFollower>(*root, barBottom);
    inputBar_->setSendHook(kit::bindWeakOr(this, false,
        [](DDTextInputViewController& self, const std::string& text) { return self.didPressSendWithText(text); }));

    tableView_ = std::make_shared<kit::TableView>(root->bounds(), kit::TableViewStyle::Plain);
    root->insertSubview(tableView_, 0);
    kit::makeConstraints(*tableView_, [&](kit::ConstraintMaker& make) {
        make.left().right().top().equalTo(root);
        make.bottom().equalTo(inputBar_->topAnchor());
    });
    tableView_->setDataSourceAndDelegate(*this);
    // First asked on the next turn, once the subclass has registered its cells.
    lifetime() += kit::dispatchAsyncMain(
        kit::bindWeak(this, [](DDTextInputViewController& self) { self.tableView_->reloadData(); }));
    // Cells keep their own taps: the keyboard goes, the touch goes on.
    auto tap = UIView::dd_addTapgestureWithTarget(*tableView_,
        kit::bindWeak(this, [](DDTextInputViewController& self, auto&&...) { self.view()->endEditing(true); }));
    tap->setCancelsTouchesInView(false);
}

void DDTextInputViewController::viewDidLayoutSubviews()
{
    DDBaseViewController::viewDidLayoutSubviews();
    // A bar that grows pushes the rows up, as in any conversation: what stood at the table's bottom
    // edge stays there rather than sliding out of sight under the new top of the bar.
    const double height = tableView_->bounds().height();
    if (height < tableHeight_) {
        const kit::Point offset = tableView_->contentOffset();
        const double pushed = std::min(offset.y + tableHeight_ - height, tableView_->maximumContentOffset().y);
        tableView_->setContentOffset({offset.x, std::max(pushed, tableView_->minimumContentOffset().y)});
    }
    tableHeight_ = height;
}

void DDTextInputViewController::removeInputBar()
{
    if (!inputBar_)
        return;
    inputBar_->setHidden(true);
    inputBar_->removeFromSuperview();
    inputBar_ = nullptr;
    keyboardFollower_ = nullptr;
    kit::remakeConstraints(*tableView_, [&](kit::ConstraintMaker& make) { make.edges().equalTo(view()); });
}
