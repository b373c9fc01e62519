#pragma once
// The base of the table screens the storyboard "Main" makes (the mine tab, settings, the profile
// editor): the base screen's way back, light status bar, theme background, photo picking and
// one-shot location on a screen whose view is its table. Each time it is about to appear it shows
// or hides its stack's bar as hideNavigationBar says; a tapped row does not stay selected; a failed
// location hands the location service's own error to the block. No page-view reports.
#include "app/Library/Base/DDOneShotLocation.h"
#include "app/Library/Base/DDPhotoPicking.h"
#include "kit/ui/controllers/TableViewController.h"

#include <memory>

class TLStroyBoardTableViewController : public kit::TableViewController {
public:
    using ImageBlock = DDPhotoPicking::ImageBlock;
    using LocationBlock = DDOneShotLocation::LocationBlock;

    explicit TLStroyBoardTableViewController(kit::TableViewStyle style = kit::TableViewStyle::Plain);
    ~TLStroyBoardTableViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }

    void addBackItem();
    virtual void doBack();

    bool hideNavigationBar() const { return hideNavigationBar_; }
    void setHideNavigationBar(bool hide) { hideNavigationBar_ = hide; }

    void showImagePickerWithAllowEdit(bool allowEdit, ImageBlock finishBlock);
    bool photoAllowEditing() const { return photos_->photoAllowEditing(); }
    void updateLocationOnceWithBlock(LocationBlock block) { location_->updateLocationOnceWithBlock(std::move(block)); }
    static bool locationServiceAvailable() { return DDOneShotLocation::locationServiceAvailable(); }

    // Deselects the tapped row, animated.
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    bool hideNavigationBar_ = false;
    std::shared_ptr<DDPhotoPicking> photos_ = std::make_shared<DDPhotoPicking>();
    std::shared_ptr<DDOneShotLocation> location_ =
        std::make_shared<DDOneShotLocation>(DDOneShotLocation::FailureReport::ServiceError);
};
