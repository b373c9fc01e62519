/*
 * Implements the picker's table sources on top of catalogue(). That function reads the resource
 * manager's crops on every call and falls back to an empty list, so counts and lookups match the
 * catalogue of that moment. MenuSource gives one row to each category and forwards taps by index.
 * CropRowsSource builds the crop rows and connects their add buttons to one weak delegate.
 * ListSource and SearchSource each say where a row's crop comes from and which registered
 * identifier to dequeue.
 */
#include "app/discovery/Crop/DDCropPickerSources.h"

#include "app/Library/Category/UIColor+Hex.h"
#include "app/Library/Category/UILabel+DD.h"
#include "app/Library/Category/UIView+Additions.h"
#include "app/Library/DDResourceManager.h"
#include "app/Library/Model/DDCropCategoryModel.h"
#include "app/discovery/Crop/DDCropMenuCell.h"
#include "kit/ui/constraints/ConstraintMaker.h"
#include "kit/ui/controls/Label.h"

namespace DDCropPicker {

namespace {

constexpr double kPickerMenuRowHeight = 57;
constexpr double kPickerCropRowHeight = 99;
constexpr double kPickerHeaderHeight = 32;

// catalogue() returns this by reference when there is no catalogue, so it has to outlive every
// caller; a namespace-scope object does.
const DDResourceManager::Categories kPickerNoCatalogue;

} // namespace

const std::vector<std::shared_ptr<DDCropCategoryModel>>& catalogue()
{
    const auto& crops = DDResourceManager::sharedInstance().crops();
    // Dereferenced only when present; otherwise the empty list stands in, so callers never get a
    // null catalogue.
    return crops ? *crops : kPickerNoCatalogue;
}

// The menu ----------------------------------------------------------------------------------------

int MenuSource::numberOfRowsInSection(kit::TableView&, int)
{
    // One row per category; the section argument is not used.
    return int(catalogue().size());
}

std::shared_ptr<kit::TableViewCell> MenuSource::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    // The cast relies on the table having registered DDCropMenuCell under "Cell". at() throws
    // std::out_of_range if the row is past the current catalogue.
    auto cell = std::static_pointer_cast<DDCropMenuCell>(table.dequeueReusableCellWithIdentifier("Cell", indexPath));
    cell->titleLabel()->setText(catalogue().at(indexPath.row)->fenlei);
    return cell;
}

double MenuSource::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kPickerMenuRowHeight;
}

void MenuSource::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // With an empty callback, a tap does nothing.
    if (selected_)
        selected_(indexPath.row);
}

// Crop rows: a crop is added only by its row's button; a tap on the row does nothing.

std::shared_ptr<kit::TableViewCell> CropRowsSource::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& indexPath)
{
    auto cell =
        std::static_pointer_cast<DDCropDetailCell>(table.dequeueReusableCellWithIdentifier(identifier(), indexPath));
    // A reused cell gets its crop and delegate again on every call, which replaces whatever its
    // earlier row left.
    cell->setCropModel(cropAt(indexPath));
    // cells_ is weak, so the rows never keep the delegate alive.
    cell->setDelegate(cells_);
    return cell;
}

double CropRowsSource::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kPickerCropRowHeight;
}

int ListSource::numberOfSections(kit::TableView&)
{
    return int(catalogue().size());
}

int ListSource::numberOfRowsInSection(kit::TableView&, int section)
{
    // Sections map one to one onto categories, so the rows here are that category's plants.
    return int(catalogue().at(section)->plants.size());
}

std::shared_ptr<DDCrop> ListSource::cropAt(const kit::IndexPath& indexPath) const
{
    return catalogue().at(indexPath.section)->plants.at(indexPath.row);
}

std::shared_ptr<kit::View> ListSource::viewForHeaderInSection(kit::TableView& table, int section)
{
    // A new header is built on each call, as wide as the table is now and 32 high. The background
    // is 90% opaque, so rows passing under it show through faintly.
    auto header = std::make_shared<kit::View>(kit::Rect{0, 0, table.bounds().width(), kPickerHeaderHeight});
    header->setBackgroundColor(kit::Color::white(247 / 255.0, 0.9));
    auto label = UILabel::dd_labelWithFontSize(15, UIColor::dd_textColorB(), 1);
    label->setText(catalogue().at(section)->fenlei);
    header->addSubview(label);
    kit::makeConstraints(*label, [&](kit::ConstraintMaker& make) {
        make.leading().equalTo(header).offset(10);
        make.centerY().equalTo(header);
    });
    UIView::dd_addBottomBorder(*header);
    return header;
}

double ListSource::heightForHeaderInSection(kit::TableView&, int)
{
    return kPickerHeaderHeight;
}

void ListSource::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    if (scrolled_)
        scrolled_(scrollView);
}

int SearchSource::numberOfRowsInSection(kit::TableView&, int)
{
    // One section of matches, in the order cropsMatching found them.
    return int(crops_.size());
}

std::shared_ptr<DDCrop> SearchSource::cropAt(const kit::IndexPath& indexPath) const
{
    return crops_.at(indexPath.row);
}

} // namespace DDCropPicker
