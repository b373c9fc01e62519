#pragma once
// The settings screen of the storyboard "Main": the password manager's row, the about row and the
// sign-out row, which asks "确认退出" first and then signs out with "/user/submit/logout".
#include "app/Library/Base/TLStroyBoardTableViewController.h"
#include "app/Library/NetManager/DDWriteRequest.h"

#include <memory>
#include <vector>

namespace kit {
class Control;
}

class TLSettingController : public TLStroyBoardTableViewController {
public:
    TLSettingController();

    void viewDidLoad() override;

    kit::TableViewCell* pwdMangerCell() const { return pwdMangerCell_.lock().get(); }
    kit::TableViewCell* aboutCell() const { return aboutCell_.lock().get(); }
    kit::TableViewCell* logOutCell() const { return logOutCell_.lock().get(); }

    // Whatever the service answers, the old sign-in token's cookie goes; a new token in the answer
    // takes its place.
    void logOut();
    // The storyboard's action of the same name; signing out goes through the row's confirmation.
    void logOut(kit::Control& sender);

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    void confirmLogOut();

    // The static table's rows, top to bottom.
    std::vector<std::shared_ptr<kit::TableViewCell>> rows_;
    std::weak_ptr<kit::TableViewCell> pwdMangerCell_;
    std::weak_ptr<kit::TableViewCell> aboutCell_;
    std::weak_ptr<kit::TableViewCell> logOutCell_;
    // One sign-out at a time: confirming again while one is out sends nothing.
    DDWriteRequest logoutRequest_;
};
