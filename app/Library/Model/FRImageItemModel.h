#pragma once
// One picture of a question, as the question picture grid shows it.
#include <string>

#include "app/Library/Model/TLModel.h"

class FRImageItemModel : public TLModel {
public:
    const TLModelInfo& modelInfo() const override;

    // Stored when set, but the grid lays every picture out as an 80-point square.
    double height() const { return 80; }
    void setHeight(double height) { height_ = height; }
    double width() const { return 80; }
    void setWidth(double width) { width_ = width; }

    std::string url; // the full-size picture
    std::string thumbUrl; // the thumbnail

private:
    double height_ = 0;
    double width_ = 0;
};
