#pragma once
// A row of the other side: avatar at the left, the bubble right of it with its tail to the left.
#include "app/questions/Chat/ZDChatBaseCell.h"

class DDChatOCell : public ZDChatBaseCell {
public:
    using ZDChatBaseCell::ZDChatBaseCell;

protected:
    void buildParts() override;
    kit::EdgeInsets contentInsets() const override { return oinsets; }

private:
    static constexpr kit::EdgeInsets oinsets{10, 17, 10, 10};
};
