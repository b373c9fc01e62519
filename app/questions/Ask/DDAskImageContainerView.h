#pragma once
// The question form's strip of photo thumbnails: one horizontal, scrollable line of 75-point
// squares, 5 points apart, each with a delete button. It tells its owner which photo went and
// answers the photos' images in order; the form adds and removes the views.
#include "kit/graphics/Image.h"
#include "kit/ui/View.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {
class Control;
class ImageView;
class ScrollView;
} // namespace kit

class DDAskImageContainerView : public kit::View {
public:
    static constexpr double photoSide = 75;
    static constexpr double spacing = 5;

    using DeleteBlock = std::function<void(const std::shared_ptr<kit::View>& removed)>;

    static std::shared_ptr<DDAskImageContainerView> initWithFrame(const kit::Rect& frame);

    // Puts a delete button on the photo view and appends it to the line.
    void addImageView(const std::shared_ptr<kit::ImageView>& imageView);
    // Only an image view of the line is removed; deleteBlock then hears of it.
    void removeImageView(const std::shared_ptr<kit::View>& view);
    // The images of the photo views, in the order the views were added.
    std::vector<kit::ImagePtr> images() const;
    const std::vector<std::shared_ptr<kit::ImageView>>& imageViewArr() const { return imageViewArr_; }
    std::shared_ptr<kit::View> holderView() const { return holderView_.lock(); }

    DeleteBlock deleteBlock() const;
    void setDeleteBlock(DeleteBlock block);

    // Lays every photo view out again, after the one before it.
    void placeImageViews();
    // As high as its line of photos (85 points), no height while empty; no width of its own.
    kit::Size intrinsicContentSize() const override;

private:
    explicit DDAskImageContainerView(const kit::Rect& frame) : kit::View(frame) {}
    // The scroll view filling the row and the holder of the line inside it.
    void containerViewCommonInit();
    void deleteBtn(kit::Control& button);

    std::vector<std::shared_ptr<kit::ImageView>> imageViewArr_;
    std::weak_ptr<kit::View> holderView_;
    mutable std::mutex deleteBlockMutex_;
    DeleteBlock deleteBlock_;
};
