#pragma once
// A hairline separator: an image view that always shows the separator picture, stretched over
// whatever frame its owner gives it (typically full width, one hairline high).
#include "kit/ui/controls/ImageView.h"

class TLSepLineView : public kit::ImageView {
public:
    explicit TLSepLineView(const kit::Rect& frame = {});
    // The picture passed in is replaced by the separator's.
    explicit TLSepLineView(const kit::ImagePtr& image);
};
