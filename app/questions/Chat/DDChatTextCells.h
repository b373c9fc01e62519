#pragma once
// Text rows of both sides: the message in the bubble, 15-point dark text, as many lines as it takes
// at most (screen width - 150) wide, 10 below the bubble's top. A long press on it offers "复制".
#include "app/questions/Chat/DDChatMCell.h"
#include "app/questions/Chat/DDChatOCell.h"

namespace kit {
class Label;
}

// The label and its filling, on either side.
template <class Side> class DDChatTextCellOn : public Side {
public:
    using Side::Side;
    void fillContentWithModel(const std::shared_ptr<DDChatCellModel>& model) override;
    kit::Label& label() const { return *label_; }

protected:
    void buildParts() override;

private:
    std::shared_ptr<kit::Label> label_;
};

class DDChatMTextCell : public DDChatTextCellOn<DDChatMCell> {
public:
    using DDChatTextCellOn::DDChatTextCellOn;
};

class DDChatOTextCell : public DDChatTextCellOn<DDChatOCell> {
public:
    using DDChatTextCellOn::DDChatTextCellOn;
};
