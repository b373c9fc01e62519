/*
 * Makes a table sized to the main screen as the screen's whole view, and fills its rows the first
 * time the screen appears.
 */
#include "kit/ui/controllers/TableViewController.h"

#include "kit/ui/Screen.h"

#include <utility>

namespace kit {

const std::shared_ptr<TableView>& TableViewController::tableView()
{
    view();
    return tableView_;
}

void TableViewController::loadView()
{
    tableView_ = std::make_shared<TableView>(Screen::main().bounds(), style_);
    setView(tableView_);
    tableView_->setDataSourceAndDelegate(*this);
}

void TableViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // std::exchange sets loaded_ and returns its old value, so only the first appearance reloads.
    if (!std::exchange(loaded_, true))
        tableView_->reloadData();
}

} // namespace kit
