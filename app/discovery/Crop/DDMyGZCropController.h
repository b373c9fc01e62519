#pragma once
// "我关注的作物": the names of the current user's followed crops, one plain row each, following the
// current user; "添加" opens the crop picker.
#include "app/Library/Base/DDTableViewController.h"
#include "kit/foundation/Cancellable.h"

class DDMyGZCropController : public DDTableViewController {
public:
    void viewDidLoad() override;

    void addCrop();

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    kit::Cancellable userObservation_;
};
