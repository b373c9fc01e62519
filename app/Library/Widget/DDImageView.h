#pragma once
// An image view that clips its picture, takes touches and carries a weak payload, so that a screen
// finds the model behind a tapped picture.
#include "kit/ui/controls/ImageView.h"

#include <memory>

class DDImageView : public kit::ImageView {
public:
    explicit DDImageView(const kit::Rect& frame = {});
    explicit DDImageView(kit::ImagePtr image);

    // Never kept alive by the view.
    std::shared_ptr<void> someObj() const { return someObj_.lock(); }
    void setSomeObj(const std::shared_ptr<void>& object) { someObj_ = object; }

private:
    void setUp();
    std::weak_ptr<void> someObj_;
};
