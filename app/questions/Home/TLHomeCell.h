#pragma once
// The row of one question in the feed and in the paged question lists: the question and its
// details, the first picture, the asker's place, a pill with the number of answers and up to three
// flag icons (recommended, accepted, hot). A tap on the picture opens the question's pictures.
#include "app/questions/Home/TLHomeCardCell.h"

#include <array>
#include <memory>
#include <string>

class TLQuestionModel;

class TLHomeCell : public TLHomeCardCell {
public:
    explicit TLHomeCell(
        kit::TableViewCellStyle style = kit::TableViewCellStyle::Default, std::string reuseIdentifier = {});

    // Keeps the question weakly and sets every element again, the picture, mark and icons included.
    void setModel(const std::shared_ptr<TLQuestionModel>& model);
    std::shared_ptr<TLQuestionModel> model() const { return model_.lock(); }

    // Opens the paged viewer on the first of the question's full-size pictures; none, nothing opens.
    void imageTouched();

    std::shared_ptr<kit::Label> locationLabel() const { return locationLabel_.lock(); }
    std::shared_ptr<kit::Label> replyNumLabel() const { return replyNumLabel_.lock(); }
    // The three flag slots in order: first, second, third.
    const std::array<std::shared_ptr<DDImageView>, 3>& imageIconArr() const { return imageIconArr_; }

    // 58 x 58 of the placeholder colour, made once and shared by every question row.
    static kit::ImagePtr placeHolderImage();
    static kit::ImagePtr recommednImage();
    static kit::ImagePtr acceptImage();
    static kit::ImagePtr hotImage();

private:
    std::shared_ptr<kit::View> buildReplyPill();

    std::weak_ptr<TLQuestionModel> model_;
    std::weak_ptr<kit::Label> locationLabel_;
    std::weak_ptr<kit::Label> replyNumLabel_;
    std::array<std::shared_ptr<DDImageView>, 3> imageIconArr_;
};
