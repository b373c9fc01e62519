#pragma once
// Picture rows of both sides: a 60 x 80 picture in the bubble, 10 below its top. A picture just sent
// from this device shows from memory; the others load their thumbnail. A tap opens the picture viewer.
#include "app/questions/Chat/DDChatMCell.h"
#include "app/questions/Chat/DDChatOCell.h"

class DDButton;

template <class Side> class DDChatImgCellOn : public Side {
public:
    static constexpr kit::Size pictureSize{60, 80};

    using Side::Side;
    void fillContentWithModel(const std::shared_ptr<DDChatCellModel>& model) override;
    DDButton& imgBtn() const { return *imgBtn_; }
    // Opens the picture viewer on the full-size picture, from the one shown.
    void showBigImg();

protected:
    void buildParts() override;

private:
    std::shared_ptr<DDButton> imgBtn_;
};

class DDChatMImgCell : public DDChatImgCellOn<DDChatMCell> {
public:
    using DDChatImgCellOn::DDChatImgCellOn;
};

class DDChatOImgCell : public DDChatImgCellOn<DDChatOCell> {
public:
    using DDChatImgCellOn::DDChatImgCellOn;
    // The picture row's fixed height, the same on both sides.
    static constexpr double cellHeight() { return pictureSize.height; }
};
