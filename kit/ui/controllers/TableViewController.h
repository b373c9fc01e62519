#pragma once
// A screen whose view is one table, with the screen as the table's data source and delegate. The
// table loads its rows when the screen first appears.
// Hold it by shared_ptr before its view loads, so that the table can reach it. Main thread only.
#include "kit/ui/lists/TableView.h"
#include "kit/ui/controllers/ViewController.h"

#include <memory>

namespace kit {

class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableViewStyle style = TableViewStyle::Plain) : style_(style) {}

    // Loads the view.
    const std::shared_ptr<TableView>& tableView();
    void loadView() override;
    void viewWillAppear(bool animated) override;

    // An empty list until a screen says otherwise.
    int numberOfRowsInSection(TableView&, int /*section*/) override { return 0; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override { return nullptr; }

private:
    TableViewStyle style_;
    std::shared_ptr<TableView> tableView_;
    bool loaded_ = false;
};

} // namespace kit
