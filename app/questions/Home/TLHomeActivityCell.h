#pragma once
// The row of one promoted activity in the feed: a green-bordered card with the activity's title and
// description, its first picture (the grey square without one), the more-pictures mark always, and
// the "推广" pill in the bar.
#include "app/questions/Home/TLHomeCardCell.h"

#include <memory>
#include <string>

class TLHomeActivityModel;

class TLHomeActivityCell : public TLHomeCardCell {
public:
    explicit TLHomeActivityCell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    // Keeps the activity weakly; sets the title, the description and the picture.
    void setActivityModel(const std::shared_ptr<TLHomeActivityModel>& model);
    std::shared_ptr<TLHomeActivityModel> activityModel() const { return activityModel_.lock(); }

    // 58 x 58 of the placeholder colour, made once and shared by every activity row.
    static kit::ImagePtr placeHolderImage();

private:
    std::weak_ptr<TLHomeActivityModel> activityModel_;
};
