#pragma once
// The first tab: the newest questions of the service mixed with promoted activities, one row each.
// It shows the feed it stored last at once and refreshes it from the service, pages further back on
// demand, stores every change for the next start, and while the signed-in user follows no crop
// offers a header leading to the crop picker. A question row opens question detail, an activity row
// the activity's page.
#include "app/Library/Base/DDPagedLoader.h"
#include "app/Library/Base/DDTableViewController.h"
#include "app/questions/Home/DDHomeFeedStore.h"
#include "kit/foundation/Cancellable.h"

#include <cstdint>
#include <memory>
#include <optional>

class DDHomeModel;
class DDUser;
class TLHomeModelProtocol;

class TLHomeController : public DDTableViewController, public DDPagedList {
public:
    TLHomeController();
    ~TLHomeController() override;

    void viewDidLoad() override;

    // The feed shown; at the first reading the stored feed (an empty one when none can be read back).
    const std::shared_ptr<DDHomeModel>& model();
    // Shows the feed and stores it.
    void setModel(std::shared_ptr<DDHomeModel> model);

    // Without a last item a refresh (the first page); with one, the page after it. A refresh drops
    // the page still on its way, and no page is asked while a refresh is: either would belong to
    // the feed the refresh replaces.
    void loadDataWithLastObject(const std::shared_ptr<TLHomeModelProtocol>& lastObject);
    std::optional<bool> takeLoadedPage(const kit::Value& payload, bool nextPage) override;

    // "Cell" for questions (kind 1), "AcitvityCell" for everything else.
    static const char* cellIdentiferWithItemTpye(std::int64_t itemType);

    // The follow-crops header, made on first use.
    const std::shared_ptr<kit::View>& followCropView();
    void followAction();

    DDHomeFeedStore& feedStore() { return store_; }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    void userChanged(const std::shared_ptr<DDUser>& user);

    std::shared_ptr<DDHomeModel> model_;
    std::shared_ptr<kit::View> followCropView_;
    DDHomeFeedStore store_;
    DDPagedLoader pages_{*this, *this};
    kit::Cancellable userObservation_;
};
