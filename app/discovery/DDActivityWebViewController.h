#pragma once
// The page of a promoted activity, in its least version: it keeps the activity and shows its title
// and address as text under the title "活动"; the web page itself comes later.
#include "app/Library/Base/DDBaseViewController.h"

#include <memory>

class TLHomeActivityModel;

class DDActivityWebViewController : public DDBaseViewController {
public:
    static std::shared_ptr<DDActivityWebViewController> initWithActivityModel(std::shared_ptr<TLHomeActivityModel> model);

    void viewDidLoad() override;

    const std::shared_ptr<TLHomeActivityModel>& model() const { return model_; }

private:
    std::shared_ptr<TLHomeActivityModel> model_;
};
