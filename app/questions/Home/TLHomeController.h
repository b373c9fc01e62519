#pragma once
// The first tab: the newest questions of the service, one row each, a tap opening question detail.
// For now a plain list of their titles, one page, no stored feed and no activities.
#include "app/Library/Base/DDTableViewController.h"

#include <memory>
#include <vector>

class TLQuestionModel;

class TLHomeController : public DDTableViewController {
public:
    TLHomeController();
    void viewDidLoad() override;

    const std::vector<std::shared_ptr<TLQuestionModel>>& questions() const { return questions_; }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    void loadLatest();

    std::vector<std::shared_ptr<TLQuestionModel>> questions_;
};
