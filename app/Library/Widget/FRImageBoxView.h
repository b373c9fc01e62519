#pragma once
// The pictures of one question as a block of thumbnail tiles, three to a row (four make a 2 x 2
// square, one a single tile); a tap on a tile opens the paged viewer on that picture. The block
// sizes itself through its intrinsic content size for the width its owner gives it.
#include "app/Library/Model/FRImageItemModel.h"
#include "app/Library/Widget/ZDPhotoModel.h"
#include "kit/foundation/Cancellable.h"
#include "kit/ui/View.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {
class ImageView;
} // namespace kit

class FRImageBoxView : public kit::View {
public:
    explicit FRImageBoxView(const kit::Rect& frame = {});

    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    // Set before the pictures.
    void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; }
    const std::vector<std::shared_ptr<FRImageItemModel>>& imgModelArray() const { return imgModelArray_; }
    // Lays the tiles out anew, reusing those made before by position.
    void setImgModelArray(std::vector<std::shared_ptr<FRImageItemModel>> items);

    // Every tile made so far, in order; those past the pictures are out of the view.
    const std::vector<std::shared_ptr<kit::ImageView>>& imgBtns() const { return imgBtns_; }
    std::int64_t imageCount() const { return std::int64_t(imgModelArray_.size()); }
    double halfBtnSpacing() const { return halfBtnSpacing_; }

    kit::Size intrinsicContentSize() const override;
    // The size unchanged when it fits in a square of the limit, else shrunk to it keeping its
    // proportions, each side rounded up.
    static kit::Size limitedSizeWithSize(kit::Size size, double maxLimit);
    // What a tap hands the paged viewer: every picture, grown from its tile, with what it shows now.
    std::vector<std::shared_ptr<ZDPhotoModel>> photoObjs() const;

private:
    std::shared_ptr<kit::ImageView> makeTile(int position);
    void placeTile(kit::ImageView& tile, std::size_t i);
    void openViewer(int position) const;
    std::size_t rows() const { return (imgModelArray_.size() + 2) / 3; }

    std::vector<std::shared_ptr<FRImageItemModel>> imgModelArray_;
    double preferredMaxLayoutWidth_ = 0;
    std::vector<std::shared_ptr<kit::ImageView>> imgBtns_;
    double halfBtnSpacing_ = 2;
    kit::Cancellable orientation_;
};
