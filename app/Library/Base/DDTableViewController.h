#pragma once
// The base of the list screens built in code: a base screen with one plain table filling its view.
// The table is made when the view loads and answers to this screen from the next turn of the main
// loop on, after the subclass has registered its cells; a data source or delegate set in
// viewDidLoad is replaced then. The default answers describe an empty list of 44-point rows.
#include "app/Library/Base/DDBaseViewController.h"
#include "kit/ui/lists/TableView.h"

#include <memory>

class DDTableViewController : public DDBaseViewController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
public:
    void viewDidLoad() override;

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    // A cell registered under "Cell".
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override {}

private:
    void tableControllerCommonInit();

    std::shared_ptr<kit::TableView> tableView_;
};
