#pragma once
// The crop picker's three tables, each with a data source of its own: the category menu, the
// catalogue's crops section by section, and the search results. The catalogue is read afresh each
// time a table asks, so an absent one shows empty tables. Main thread only.
#include "app/discovery/Crop/DDCropDetailCell.h"
#include "kit/ui/lists/TableView.h"

#include <functional>
#include <memory>
#include <vector>

class DDCrop;
class DDCropCategoryModel;

namespace DDCropPicker {

// The catalogue as it is now; empty without one.
const std::vector<std::shared_ptr<DDCropCategoryModel>>& catalogue();

// One row a category; a tap reports its index.
class MenuSource : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit MenuSource(std::function<void(int category)> selected) : selected_(std::move(selected)) {}

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, int) override { return 0; }
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

private:
    std::function<void(int category)> selected_;
};

// A crop row's add button reports to `cells`.
class CropRowsSource : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit CropRowsSource(std::weak_ptr<DDCropDetailCellDelegate> cells) : cells_(std::move(cells)) {}

    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
    double heightForHeaderInSection(kit::TableView&, int) override { return 0; }

protected:
    virtual std::shared_ptr<DDCrop> cropAt(const kit::IndexPath& indexPath) const = 0;
    virtual const char* identifier() const = 0;

private:
    std::weak_ptr<DDCropDetailCellDelegate> cells_;
};

// The catalogue's crops under their categories' headers; a scroll reports to `scrolled`.
class ListSource : public CropRowsSource {
public:
    ListSource(std::weak_ptr<DDCropDetailCellDelegate> cells, std::function<void(kit::ScrollView&)> scrolled)
        : CropRowsSource(std::move(cells)), scrolled_(std::move(scrolled))
    {
    }

    int numberOfSections(kit::TableView&) override;
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int section) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

private:
    std::shared_ptr<DDCrop> cropAt(const kit::IndexPath& indexPath) const override;
    const char* identifier() const override { return "Cell"; }

    std::function<void(kit::ScrollView&)> scrolled_;
};

// The crops that matched the last search.
class SearchSource : public CropRowsSource {
public:
    using CropRowsSource::CropRowsSource;

    const std::vector<std::shared_ptr<DDCrop>>& crops() const { return crops_; }
    void setCrops(std::vector<std::shared_ptr<DDCrop>> crops) { crops_ = std::move(crops); }

    int numberOfRowsInSection(kit::TableView&, int section) override;

private:
    std::shared_ptr<DDCrop> cropAt(const kit::IndexPath& indexPath) const override;
    const char* identifier() const override { return "searchCell"; }

    std::vector<std::shared_ptr<DDCrop>> crops_;
};

} // namespace DDCropPicker
