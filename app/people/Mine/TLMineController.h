#pragma once
// The mine tab's screen: the signed-in user's name, and the promotions row "优惠活动" carrying the
// activity red dot at the top right of its label (the dot is never shown). For now only these two
// rows; the profile card, lists and settings come with the mine screen's own work.
#include "app/Library/Base/TLStroyBoardTableViewController.h"
#include "kit/foundation/Observable.h"

class TLMineController : public TLStroyBoardTableViewController {
public:
    TLMineController();
    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    kit::ObservationToken userToken_;
};
