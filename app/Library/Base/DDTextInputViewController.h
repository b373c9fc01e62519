#pragma once
// The base of screens that talk: a plain table (not inverted) above an input bar on the bottom
// edge. The screen is the table's data source and delegate, asked first on the turn after the view
// loads; the bar rises with the keyboard and grows with its text, and the table shrinks above it
// keeping the rows at its bottom in sight; a tap on the table hides the keyboard. The bar can be removed, and the
// table then fills the view. Unsent text lives only in the bar: nothing is stored. Main thread only.
#include "app/Library/Base/DDBaseViewController.h"
#include "kit/ui/lists/TableView.h"

#include <memory>
#include <string>

namespace kit {
class InputBar;
class KeyboardFollower;
} // namespace kit

class DDTextInputViewController : public DDBaseViewController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
public:
    DDTextInputViewController();
    ~DDTextInputViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    // None once removed.
    const std::shared_ptr<kit::InputBar>& inputBar() const { return inputBar_; }
    // Hides the bar, takes it out of the view and lets the table fill the view.
    void removeInputBar();

    // The bar's send button was pressed with this text (as typed). Answers whether the text was
    // taken: the bar clears only taken text.
    virtual bool didPressSendWithText(const std::string& text) = 0;

    int numberOfRowsInSection(kit::TableView&, int) override { return 0; }

private:
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::InputBar> inputBar_;
    std::unique_ptr<kit::KeyboardFollower> keyboardFollower_;
    double tableHeight_ = 0; // at the last layout
};
