#pragma once
// A crop in the crop picker's list and search results: its picture, its name (two lines at most)
// and an add button, hidden while the crop is chosen. The row only asks its delegate to add the crop;
// the picker decides, then gives the row its crop again.
#include "kit/ui/lists/TableViewCell.h"

#include <memory>
#include <string>

namespace kit {
class Label;
}
class DDButton;
class DDCrop;
class DDCropDetailCell;
class DDImageView;

class DDCropDetailCellDelegate {
public:
    virtual ~DDCropDetailCellDelegate() = default;
    virtual void cropDetailCell(DDCropDetailCell& cell, const std::shared_ptr<DDCrop>& crop) = 0;
};

class DDCropDetailCell : public kit::TableViewCell {
public:
    explicit DDCropDetailCell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    std::shared_ptr<DDCrop> cropModel() const { return cropModel_.lock(); }
    // Keeps the crop weakly; the picture from its thumbnail address, its name, the button by its mark.
    void setCropModel(const std::shared_ptr<DDCrop>& crop);

    std::shared_ptr<DDCropDetailCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DDCropDetailCellDelegate> delegate) { delegate_ = std::move(delegate); }

    std::shared_ptr<DDImageView> cropImageView() const { return cropImageView_.lock(); }
    std::shared_ptr<kit::Label> nameLabel() const { return nameLabel_.lock(); }
    std::shared_ptr<DDButton> addBtn() const { return addBtn_.lock(); }

    // The add button: nothing for a crop chosen since the row was given it.
    void addAction();

private:
    std::weak_ptr<DDCrop> cropModel_;
    std::weak_ptr<DDCropDetailCellDelegate> delegate_;
    std::weak_ptr<DDImageView> cropImageView_;
    std::weak_ptr<kit::Label> nameLabel_;
    std::weak_ptr<DDButton> addBtn_;
};
