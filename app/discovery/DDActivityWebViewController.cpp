#include "app/discovery/DDActivityWebViewController.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Model/TLHomeActivityModel.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

std::shared_ptr<DDActivityWebViewController> DDActivityWebViewController::initWithActivityModel(
    std::shared_ptr<TLHomeActivityModel> model)
{
    auto screen = std::make_shared<DDActivityWebViewController>();
    screen->model_ = std::move(model);
    return screen;
}

void DDActivityWebViewController::viewDidLoad()
{
    DDBaseViewController::viewDidLoad();
    setTitle("活动");
    if (!model_)
        return;
    auto& root = view();
    auto title = UILabel::dd_labelWithFontSize(18, UIColor::dd_textColorA(), 0);
    title->setText(model_->title);
    auto address = UILabel::dd_labelWithFontSize(14, UIColor::dd_textBlueColor(), 0);
    address->setText(model_->url);
    root->addSubview(title);
    root->addSubview(address);
    kit::makeConstraints(*title, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(root).offset(15);
        make.trailing().equalTo(root).offset(-15);
        make.top().equalTo(root).offset(20);
    });
    kit::makeConstraints(*address, [&](kit::ConstraintMaker& make) {
        make.leading().trailing().equalTo(title);
        make.top().equalTo(title->bottomAnchor()).offset(10);
    });
}
